#pragma once

#include "core/exam/ExamSession.h"
#include "gui/app/Application.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>

// The whole program on a bank of its own: a fresh bank in a temporary folder
// (the current directory), the fakes of every seam, and the application
// started on them, its main window shown. Made in a test's init() and
// dropped in cleanup(), so every test starts clean.
struct ProgramFixture {
    ProgramFixture()
        : app(fakes.platform)
    {
        app.start();
    }

    QWidget *window(WindowId id) { return app.windows().find(id); }
    bool isVisible(WindowId id) { return window(id) && window(id)->isVisible(); }

    // A named control of a window; a missing one fails the test.
    template <typename T>
    T *control(WindowId id, const QString &name)
    {
        return child<T>(window(id), name);
    }

    // Clicks a named button of a window with the mouse.
    void click(WindowId id, const QString &button)
    {
        QTest::mouseClick(control<QAbstractButton>(id, button), Qt::LeftButton);
    }

    // Starts exam n as a candidate does: its Exam menu entry, the name, Next, OK.
    void startExam(int exam, const QString &name = QStringLiteral("Ada"))
    {
        fakes.prompts.queueInput(name);
        control<QAction>(WindowId::Main, QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
        click(WindowId::TestInformation, QStringLiteral("Command1"));
        click(WindowId::StartNotice, QStringLiteral("OKButton"));
    }

    // Makes a window the active one, so that its keys reach it; nullptr when it does not become active.
    QWidget *activate(WindowId id)
    {
        QWidget *shown = window(id);
        shown->activateWindow();
        return QTest::qWaitForWindowActive(shown) ? shown : nullptr;
    }

    // Exam 1 on 60 questions of every kind, its window active; nullptr when it is not.
    QWidget *startActiveExam()
    {
        bank.addMixedQuestions(1, 1, 60, [](int) { return QVariant(); });
        bank.addTestInformation();
        startExam(1);
        fakes.prompts.clear(); // the name's input box
        return activate(WindowId::Exam);
    }

    // Runs exam n on the draw already stored in tblRandom and ends it with
    // End Exam, as the candidate would: the score sheet is then on screen.
    QWidget *endStoredExam(int exam, const QString &name = QStringLiteral("Ada Lovelace"))
    {
        auto session = std::make_unique<ExamSession>(app.database(), exam, name, fakes.clock.now());
        if (const Result<void> opened = session->openStoredDraw(); !opened)
            qFatal("the stored draw does not open: %s", qPrintable(opened.error()));
        app.flow().runExam(std::move(session));
        endExam();
        return window(WindowId::ScoreSheet);
    }

    // Ticks the first choice of every question from the one on screen to the
    // last, moving on with Next, as a candidate would.
    void answerEveryQuestion()
    {
        ExamSession *session = app.flow().session();
        for (int position = session->position(); position < session->questionCount(); ++position) {
            const bool single = control<QWidget>(WindowId::Exam, QStringLiteral("Option1"))->isVisible();
            click(WindowId::Exam, single ? QStringLiteral("Option1") : QStringLiteral("Check1"));
            click(WindowId::Exam, QStringLiteral("CmdNextQ"));
        }
    }

    // End Exam, as the candidate does, answering Yes when it asks about
    // unanswered or marked questions (that question is then not kept among
    // the prompts shown, which tests read for what the exam's end said).
    void endExam()
    {
        ExamSession *session = app.flow().session();
        const bool asks = session && session->unansweredCount() + session->markedForReviewCount() > 0;
        if (asks)
            fakes.prompts.queueAnswer(Prompts::Answer::Yes);
        click(WindowId::Exam, QStringLiteral("cmdEndExam"));
        if (asks)
            fakes.prompts.dropLast();
    }

    // The controls Tab goes through in a window, by name and one blank apart,
    // from the one with the focus until Tab comes back to it.
    QString tabStops(WindowId id)
    {
        QWidget *shown = window(id);
        shown->activateWindow();
        if (!QTest::qWaitForWindowActive(shown))
            return QStringLiteral("(the window does not become active)");
        QStringList stops;
        QWidget *first = QApplication::focusWidget();
        for (QWidget *focus = first; focus && stops.size() < 40;) {
            stops << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
            if (focus == first)
                break;
        }
        return stops.join(QLatin1Char(' '));
    }

    // Prompts that came without a scripted answer, as one text for a failure message.
    QString unexpectedPrompts() const { return fakes.prompts.unexpected().join(QStringLiteral(", ")); }

    BankFixture bank;
    FakePlatform fakes;
    Application app;
};
