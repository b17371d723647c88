#pragma once

#include <QMainWindow>

class WindowDirectory;
enum class WindowId;
struct Platform;

// Form1, the hub of the program: an empty maximized window whose menus start
// the timed exams and the bank reviews, open the help pages and the about box,
// and end the program. The exams, reviews and Progress are asked for by its
// signals.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(Platform &platform, WindowDirectory &windows);

signals:
    // Exam menu: a timed exam of exam 1, 2 or 3.
    void examRequested(int exam);
    // Review menu: the answer key of exam 1, 2 or 3.
    void reviewRequested(int exam);
    // Exam menu, Options.
    void optionsRequested();
    // Review menu, Progress.
    void progressRequested();
    // Exam menu, Join a Training Room.
    void roomJoinRequested();

public:
    // The status line's word on the training room in use.
    void showRoomStatus(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void showHelp(WindowId page);
    bool confirmQuit();

    Platform &m_platform;
    WindowDirectory &m_windows;
};
