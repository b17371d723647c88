#pragma once

#include "core/exam/ExamLock.h"
#include "core/exam/ExamOptions.h"
#include "core/exam/History.h"
#include "gui/exam/StartNotice.h"
#include "gui/kit/WindowDirectory.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Database;
class ExamSession;
class ProgressWindow;
class QWidget;
class TextSize;
class UserSettings;
struct Platform;

// The road of a timed exam through its windows, held in one place: the name
// and the test information, the start notice, the exam window with its
// show-answer window and exhibits, the score sheet, the wrong answers, and
// Exit back to the main window; and the way into and out of the bank reviews.
// It owns the exam session and hands it, or the question concerned, to each
// window it opens. The windows ask for the next step by their signals, which
// are connected to it where the windows are made; none shows or hides another
// window of the road itself.
class ExamFlow final : public QObject
{
    Q_OBJECT

public:
    // Each exam is started with the options of the settings as they are at its start.
    ExamFlow(Database &database, Platform &platform, WindowDirectory &windows, const UserSettings &settings,
             TextSize &textSize);
    ~ExamFlow();

    // The exam under way, from the start notice's OK to the score sheet's Exit.
    ExamSession *session() const { return m_session.get(); }

    // Exam menu: an unfinished exam of that exam is offered back first; else
    // the candidate is asked for a name and the test information comes next.
    void chooseExam(int exam);
    // The candidate named, the test information comes next.
    void beginExam(int exam, const QString &candidateName);
    // Test information, Next: the start notice in its place.
    void showStartNotice();
    // Test information, a click on its header or a typed key: the start is abandoned.
    void abandonStart();
    // Start notice, Cancel: back to the main window; nothing is reset.
    void cancelStart();
    // Start notice, OK: draws the exam's questions and opens the exam window.
    // Does nothing unless an exam was begun from the Exam menu since the last
    // review was picked.
    void startExam();
    // Opens the exam window on a session whose questions are open, in place
    // of the windows of the start; the lock on its exam is held while the
    // session lives.
    bool runExam(std::unique_ptr<ExamSession> session, std::unique_ptr<ExamLock> lock = {});

    // An exam left unfinished in the bank (of any exam, or of the one given)
    // is offered back: Yes takes it up where it was, No discards it and says
    // so. True when it was taken up. An exam another copy of the program runs
    // is not unfinished: it is not offered, and when an exam is given (the
    // Exam menu) the message says where it is open, and the result is true.
    bool offerUnfinishedExam(std::optional<int> exam = std::nullopt);

    // Exam window, End Exam while questions are open: the list of every
    // question in the exam window's place; a set chosen there, or a row,
    // brings the exam window back on its question.
    void showReviewScreen();

    // Exam window, Show Answer: the answer key of the question, in the exam
    // window's place. Return brings the exam window back.
    void showAnswer(qint64 questionId);
    void returnFromAnswer();

    // Any window's Exhibit button: the picture in the window's place. Return
    // goes to returnTo when it exists, else to the main window.
    void showExhibit(const QString &file, WindowId caller, WindowId returnTo);
    void returnFromExhibit(WindowId returnTo);

    // The exam has finished (End Exam or the time is up): the score sheet in
    // the exam window's place, with nothing of the exam left on screen.
    void showScoreSheet();
    // Score sheet, View Answers, and back.
    void viewWrongAnswers();
    void backToScoreSheet();
    // Score sheet, Exit: clears the exam's marks and ends its windows. False,
    // with the sheet left open, when the marks cannot be cleared.
    bool exitExam();
    // The bank file was deleted or replaced under the exam: the exam ends,
    // its answers saved to a new bank file in the same folder if the
    // candidate wishes.
    void endLostExam(const QString &why);

    // Review menu: the exam's answer key in place of the main window; End back.
    void reviewExam(int exam);
    void endReview(int exam);

    // Review menu, Progress: the stored attempts in place of the main window;
    // Return back. A history that cannot be read is told in a message.
    void showProgress();
    void endProgress();
    // Progress, Practise Missed Questions: a timed exam on the questions of
    // the exam answered wrongly in its stored attempts (the most recently
    // missed first, at most the options' number of questions, at their time
    // a question, kSecondsPerQuestion by default), through
    // the same start as any exam: the name, the test information, the notice.
    // False, after a message saying so, when there are none.
    bool practiseMissedQuestions(int exam);
    // Progress, Study Due Questions: an untimed exam in study mode on the
    // candidate's questions of the exam due today (the most overdue first,
    // at most kExamQuestions), through the same start as Practise Missed
    // Questions, without asking the name. Stored as practice; its answers
    // move the questions in the schedule. False, after a message saying so,
    // when none is due.
    bool studyDueQuestions(int exam, const QString &candidate);

    // What the start notice announces: the questions and the time of the exam begun.
    StartNotice::ExamSize pendingExamSize() const;

    // The name the name prompt offers (a training room's login).
    void setSuggestedName(const QString &name) { m_suggestedName = name; }

signals:
    // The score sheet is on screen: the attempt is stored (a training room sends it).
    void scoreSheetShown();

private:
    struct PendingStart {
        int exam;
        QString candidateName;
        std::optional<QList<qint64>> givenIds = {}; // an exam on these questions instead of a random draw
        QuestionSet givenSet = QuestionSet::Missed; // what they are
        std::optional<ExamOptions> options = {};    // instead of the settings' options
    };

    // Keeps the exam to start and shows its test information.
    void begin(PendingStart start);
    // Whether the history gave questions for an exam on them; if not, says
    // why over the Progress window (none: the message when there are none).
    bool haveQuestions(const Result<QList<qint64>> &ids, const QString &none);

    // The options the exam begun starts with.
    ExamOptions startOptions() const;
    // The Progress window's sections of the newest attempt's candidate: the
    // questions due today and the objectives over their attempts.
    void addStudySections(ProgressWindow &window, const QList<Attempt> &newestFirst);

    // The input box that asks for the candidate's name before an exam.
    std::optional<QString> askCandidateName(QWidget *parent);
    void discardExamWindows();
    void endSession();

    Database &m_database;
    Platform &m_platform;
    WindowDirectory &m_windows;
    const UserSettings &m_settings;
    TextSize &m_textSize;
    std::optional<PendingStart> m_pending;
    std::unique_ptr<ExamSession> m_session;
    std::unique_ptr<ExamLock> m_lock; // the running exam's, released when its session ends
    std::unique_ptr<ExamSession> m_ended;
    QString m_suggestedName = QStringLiteral("Name1");
};
