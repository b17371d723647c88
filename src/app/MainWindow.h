#pragma once

#include <QMainWindow>

struct Platform;
struct SharedGlobals;
class WindowDirectory;
enum class WindowId;

// Form1, the hub of the program: an empty maximized window whose menus start
// the timed exams and the bank reviews, open the help pages and the about box,
// and end the program.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(SharedGlobals &globals, Platform &platform, WindowDirectory &windows);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void startExam(int exam);
    void reviewExam(int exam, WindowId review);
    void showHelp(WindowId page);
    bool confirmQuit();

    SharedGlobals &m_globals;
    Platform &m_platform;
    WindowDirectory &m_windows;
};
