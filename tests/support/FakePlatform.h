#pragma once

#include "core/platform/Clock.h"
#include "core/platform/Registry.h"
#include "gui/platform/Launcher.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Printer.h"
#include "gui/platform/ProgramEnd.h"
#include "gui/platform/Prompts.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

// Prompts with scripted answers. Every prompt is recorded; a prompt that finds
// no scripted answer is recorded as unexpected (check unexpected() in cleanup).
class FakePrompts final : public Prompts
{
public:
    struct Shown {
        enum Kind { Message, YesNo, Input, SaveFile } kind;
        QString text;
        QString title;
        Icon icon;
        Answer byDefault = Answer::Ok; // of a question: what Enter answers
    };

    void queueAnswer(Answer answer) { m_answers.append(answer); }
    void queueInput(const QString &text) { m_inputs.append(text); }
    void queueCancel() { m_inputs.append(std::nullopt); }
    // Runs while the next prompt is on screen (a signal arriving then, say).
    void whileNextPromptIsShown(std::function<void()> happening) { m_happening = std::move(happening); }

    void message(QWidget *parent, const QString &text, Icon icon, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title, Answer byDefault) override;
    std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    // A file dialog takes the next scripted input as the file chosen.
    std::optional<QString> saveFileName(QWidget *parent, const QString &title, const QString &suggestedName,
                                        const QString &filter) override;
    void interrupt() override { m_interrupted = true; }
    bool interrupted() const { return m_interrupted; }
    // A program started again on the same fakes asks its questions again.
    void startAgain() { m_interrupted = false; }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QStringList unexpected() const { return m_unexpected; }
    void clear();
    // Forgets the prompt shown last.
    void dropLast() { m_shown.removeLast(); }

private:
    // Shows the prompt: records it and lets what happens meanwhile happen;
    // false when the program is ending and the prompt goes unanswered.
    bool show(const Shown &shown);
    // Shows a prompt that takes the next scripted input; none is recorded
    // as `unexpected`.
    std::optional<QString> nextInput(const Shown &shown, const QString &unexpected);

    QList<Answer> m_answers;
    QList<std::optional<QString>> m_inputs;
    std::function<void()> m_happening;
    bool m_interrupted = false;
    QList<Shown> m_shown;
    QStringList m_unexpected;
};

class FakeProgramEnd final : public ProgramEnd
{
public:
    void endNow() override { ++calls; }
    int calls = 0;
};

// A printer that keeps the image of every window it printed. Set failure to
// make it refuse with that reason, as with no printer installed.
class FakePrinter final : public Printer
{
public:
    bool printWindow(QWidget &window, QString &error) override;
    QList<QImage> printed;
    QString failure;
};

// A clock stopped at a fixed moment, by default 5 March 2026, 14:07:09.
class FakeClock final : public Clock
{
public:
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2026, 3, 5), QTime(14, 7, 9)};
};

// A launcher that records every address and command line it is handed; set
// fail to make it refuse them, as with no browser or a program that will not start.
class FakeLauncher final : public Launcher
{
public:
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &commandLine) override;
    QList<QUrl> opened;
    QStringList started;
    bool fail = false;
};

// A registry held in a map: keys under HKEY_LOCAL_MACHINE by path, values by
// name, each with its type and its bytes as stored. Keys are opened and
// closed as the real registry's are, and every opening is recorded.
class FakeRegistry final : public Registry
{
public:
    struct Value {
        quint32 type = kString;
        QByteArray bytes;
    };
    struct Opening {
        Key root;
        QByteArray subKey;
        quint32 access;
    };

    std::optional<Handle> open(Key root, const QByteArray &subKey, quint32 access) override;
    bool query(Handle key, const QByteArray &valueName, QByteArray &buffer, quint32 &type, quint32 &size) override;
    void close(Handle key) override;

    QMap<QByteArray, QMap<QByteArray, Value>> keys;
    QList<Opening> openings;
    int openKeys = 0; // opened and not yet closed

private:
    QMap<Handle, QByteArray> m_open;
    Handle m_nextHandle = 1;
};

// The fakes of every seam, bundled as a Platform.
struct FakePlatform {
    FakePrompts prompts;
    FakeProgramEnd programEnd;
    FakePrinter printer;
    FakeClock clock;
    FakeLauncher launcher;
    FakeRegistry registry;
    Platform platform{prompts, programEnd, printer, clock, launcher, registry};
};

// The named child of a window. A missing one fails the test, naming what is
// missing, and ends the run: the next line would otherwise use a null pointer.
template <typename T>
T *child(QObject *parent, const QString &name)
{
    T *found = parent ? parent->findChild<T *>(name) : nullptr;
    if (!found) {
        const QByteArray what = QStringLiteral("no child %1 of type %2 under %3")
                                    .arg(name, QString::fromLatin1(T::staticMetaObject.className()),
                                         parent ? parent->objectName() : QStringLiteral("(no window)"))
                                    .toLocal8Bit();
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        qFatal("%s", what.constData());
    }
    return found;
}
