#pragma once

#include "app/WindowDirectory.h"

#include <QWidget>

class Database;
class DataSource;
class QLabel;
struct Platform;
struct SharedGlobals;

// Form3, the score sheet that closes a timed exam. Its set-up (the load step,
// run once when the exam window shows it) counts the drawn questions answered
// wrongly and shows the candidate's name, the date and time the exam ended,
// the exam title, the pass mark, the score and the verdict. It prints itself,
// leads to the exam's wrong-answer window, and on Exit clears the exam's marks
// and goes back to the main window.
class ScoreSheet final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ScoreSheet(SharedGlobals &globals, Platform &platform, WindowDirectory &windows, Database &database);

    // Always true: the sheet stays on screen even when the count fails.
    bool load() override;

protected:
    // Closing the sheet by its frame runs Exit.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    bool countWrongAnswers(int exam, int &wrong);
    void setPassScore();

    void print();
    void viewAnswers();
    bool exitToMain();

    SharedGlobals &m_globals;
    Platform &m_platform;
    WindowDirectory &m_windows;
    Database &m_database;
    DataSource *m_data1 = nullptr;

    QLabel *m_candidateName = nullptr;
    QLabel *m_examDate = nullptr;
    QLabel *m_examTime = nullptr;
    QLabel *m_examTitle = nullptr;
    QLabel *m_passScore = nullptr;
    QLabel *m_scoreObtained = nullptr;
    QLabel *m_verdict = nullptr;
};
