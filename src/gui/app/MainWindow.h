#pragma once

#include <QMainWindow>

class ExamFlow;
class WindowDirectory;
enum class WindowId;
struct Platform;

// Form1, the hub of the program: an empty maximized window whose menus start
// the timed exams and the bank reviews, open the help pages and the about box,
// and end the program.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(Platform &platform, ExamFlow &flow, WindowDirectory &windows);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void startExam(int exam);
    void showHelp(WindowId page);
    bool confirmQuit();

    Platform &m_platform;
    ExamFlow &m_flow;
    WindowDirectory &m_windows;
};
