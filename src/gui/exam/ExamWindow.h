#pragma once

#include "gui/app/WindowDirectory.h"
#include "gui/exam/AnswerLayout.h"

#include <QWidget>

class BoundWidgets;
class ExamFlow;
class ExamSession;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
struct Platform;

// Form211: one drawn question of the exam session at a time, its four
// choices, the moves between questions, the countdown with its pause, Show
// Answer, the Exhibit button and End Exam, which the countdown also runs when
// the time is up. The marks are held by check boxes bound to the session's
// question and written at every move.
class ExamWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ExamWindow(ExamSession &session, Platform &platform, ExamFlow &flow);

    bool load() override;

    void togglePause();
    void next();
    void previous();
    void endExam();
    void showAnswer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void orderTabStops();
    void showQuestion();
    void showExhibit();
    void reportError(const QString &message);

    ExamSession &m_session;
    Platform &m_platform;
    ExamFlow &m_flow;
    BoundWidgets *m_shown;
    AnswerBoxes m_boxes;
    QLineEdit *m_questionType = nullptr;
    QTextEdit *m_question = nullptr;
    QLabel *m_questionNumber = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_exhibit = nullptr;
};
