#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QWidget>

class BoundWidgets;
class DataSource;
class Database;
class QTextEdit;
class TextSize;
class TickClock;
struct Platform;

// Form5: the answer key of the question the exam window asked about, with
// its explanation, its exhibit and a clock of the time spent here. It only
// shows the key: its source is read-only and the key-mark boxes always show
// the stored marks. Return goes back to the exam window and ends this window,
// so every opening is a fresh one.
class ShowAnswerWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ShowAnswerWindow(qint64 questionId, int exam, Database &database, Platform &platform, TextSize &textSize);

    bool load() override;

    void showExhibit();
    void returnToExam();

signals:
    // The Exhibit button: the picture of the question.
    void exhibitRequested(const QString &file);
    // Return: back to the exam window.
    void returnRequested();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void reportError(const QString &message);

    qint64 m_questionId;
    int m_exam;
    Platform &m_platform;
    DataSource *m_answer;
    BoundWidgets *m_shown;
    TickClock *m_clock = nullptr;
    QTextEdit *m_question = nullptr;
};
