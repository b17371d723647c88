#pragma once

#include "platform/Platform.h"
#include "platform/ProgramEnd.h"
#include "platform/Prompts.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// Prompts with scripted answers. Every prompt is recorded; a prompt that finds
// no scripted answer is recorded as unexpected (check unexpected() in cleanup).
class FakePrompts final : public Prompts
{
public:
    struct Shown {
        enum Kind { Message, YesNo, Input } kind;
        QString text;
        QString title;
        Icon icon;
    };

    void queueAnswer(Answer answer) { m_answers.append(answer); }
    void queueInput(const QString &text) { m_inputs.append(text); }

    void message(QWidget *parent, const QString &text, Icon icon, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title) override;
    QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText) override;

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QStringList unexpected() const { return m_unexpected; }
    void clear();

private:
    QList<Answer> m_answers;
    QList<QString> m_inputs;
    QList<Shown> m_shown;
    QStringList m_unexpected;
};

class FakeProgramEnd final : public ProgramEnd
{
public:
    void endNow() override { ++calls; }
    int calls = 0;
};

// The fakes of every seam, bundled as a Platform.
struct FakePlatform {
    FakePrompts prompts;
    FakeProgramEnd programEnd;
    Platform platform{prompts, programEnd};
};

// The named child of a window, or a test failure naming what is missing.
template <typename T>
T *child(QObject *parent, const QString &name)
{
    T *found = parent ? parent->findChild<T *>(name) : nullptr;
    if (!found)
        qWarning("no child %s of type %s under %s", qPrintable(name), T::staticMetaObject.className(),
                 parent ? qPrintable(parent->objectName()) : "(null)");
    return found;
}
