#pragma once

#include "core/exam/ReviewSet.h"
#include "gui/kit/WindowDirectory.h"

#include <QWidget>

#include <optional>

class BoundWidgets;
class ChoiceGrid;
class ExamSession;
class QCheckBox;
class QLabel;
class QuestionOverview;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TextSize;
struct Platform;

// Form211: one drawn question of the exam session at a time, its four
// choices, the moves between questions (Next, Previous, and a jump from the
// overview of all questions), the mark for review, the countdown with its
// pause and its warnings, Show Answer, the Exhibit button and End Exam, which
// asks first while questions are open (or shows the review screen, and then
// steps through the set chosen there); the countdown ends the exam without
// asking when the time is up. The marks are held by check boxes bound to the
// session's question and written at every move. The window asks for the
// answer, an exhibit and the score sheet by its signals.
class ExamWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ExamWindow(ExamSession &session, Platform &platform, TextSize &textSize);

    bool load() override;

    void togglePause();
    void next();
    void previous();
    void goTo(int position);
    void endExam();
    void showAnswer();
    // Study mode: checks the answer on screen, shows whether it is right and locks it.
    void checkAnswer();
    // End Exam goes to the review screen first while questions are open.
    void setReviewScreenAtEnd(bool shown) { m_reviewScreenAtEnd = shown; }
    // From the review screen: the set's question on screen, Next and Previous
    // step through the set only until Return to Review Screen.
    void review(const ReviewSet &set);
    // End Exam, or the time is up: writes the marks of the question on screen
    // and ends the exam. Marks that cannot be written keep the exam open.
    void finishExam();

signals:
    // Show Answer, once the question's showans row is written.
    void answerRequested(qint64 questionId);
    // The Exhibit button: the picture of the question on screen.
    void exhibitRequested(const QString &file);
    // End Exam, or the time is up: the marks are written, the exam is over.
    void examFinished();
    // End Exam while questions are open, or Return to Review Screen.
    void reviewScreenRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void orderTabStops();
    void showQuestion();
    void markForReview(bool marked);
    void strike(int slot, bool struck);
    bool checkBeforeMove();
    void showFeedback();
    void warnOfTime(qint64 secondsLeft);
    void showExhibit();
    void step(int by);
    void showReviewLine();
    void reportError(const QString &message);

    ExamSession &m_session;
    Platform &m_platform;
    BoundWidgets *m_shown;
    ChoiceGrid *m_choices = nullptr;
    QLineEdit *m_questionType = nullptr;
    QTextEdit *m_question = nullptr;
    QLabel *m_questionNumber = nullptr;
    QCheckBox *m_markForReview = nullptr;
    QLabel *m_timeWarning = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_timeLeft = nullptr;
    QPushButton *m_check = nullptr;
    QLabel *m_feedback = nullptr;
    QuestionOverview *m_overview = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_exhibit = nullptr;
    QLabel *m_pausedLine = nullptr;
    QLabel *m_reviewLine = nullptr;
    QPushButton *m_returnToReview = nullptr;
    std::optional<ReviewSet> m_reviewing; // the set chosen on the review screen
    bool m_reviewScreenAtEnd = false;
};
