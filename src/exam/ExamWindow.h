#pragma once

#include "app/WindowDirectory.h"
#include "exam/AnswerLayout.h"

#include <QWidget>

class DataSource;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class TickClock;
struct Platform;
struct SharedGlobals;

// Form211: one drawn question at a time, its four choices, the moves between
// questions, the countdown with its pause, Show Answer, the Exhibit button and
// End Exam, which the countdown also runs when the time is up. The marks are held
// by check boxes bound to the answer-sheet row and written at every move.
class ExamWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ExamWindow(SharedGlobals &globals, Database &database, Platform &platform, WindowDirectory &windows);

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
    void showQuestionNumber();
    void afterMove();
    void reportError(const QString &message);

    SharedGlobals &m_globals;
    Database &m_database;
    Platform &m_platform;
    WindowDirectory &m_windows;
    DataSource *m_questions;
    AnswerBoxes m_boxes;
    QLineEdit *m_questionType = nullptr;
    QLabel *m_questionNumber = nullptr;
    QPushButton *m_pause = nullptr;
    TickClock *m_clock = nullptr;
    QPushButton *m_exhibit = nullptr;
    QString m_recordSource;
    bool m_ended = false;
};
