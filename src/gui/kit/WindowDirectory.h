#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every window of the program, by the name it goes by.
enum class WindowId {
    Main,              // Form1
    TestInformation,   // frmSplash
    StartNotice,       // Dialog
    Exam,              // Form211
    ReviewScreen,      // frmReviewScreen
    ShowAnswer,        // Form5
    ExhibitViewer,     // Form2C
    ScoreSheet,        // Form3
    WrongAnswers1,     // Form41
    WrongAnswers2,     // Form42
    WrongAnswers3,     // Form43
    Review1,           // Form11
    Review2,           // Form12
    Review3,           // Form13
    HelpNavigation,    // Form31
    HelpCertification, // Form32
    HelpReadMe,        // Form33
    HelpOrdering,      // Form34
    About,             // frmAbout
    Progress,          // frmProgress
    Options,           // frmOptions
};

// The review window of exam 1, 2 or 3.
inline WindowId reviewWindowId(int exam)
{
    Q_ASSERT(exam >= 1 && exam <= 3);
    const WindowId ids[] = {WindowId::Review1, WindowId::Review2, WindowId::Review3};
    return ids[exam - 1];
}

// The wrong-answer window of exam 1, 2 or 3.
inline WindowId wrongAnswerWindowId(int exam)
{
    Q_ASSERT(exam >= 1 && exam <= 3);
    const WindowId ids[] = {WindowId::WrongAnswers1, WindowId::WrongAnswers2, WindowId::WrongAnswers3};
    return ids[exam - 1];
}

// How windows reach each other: by name, never by holding pointers to each
// other. The directory knows each window's life:
// - show: creates a registered window at its first showing and runs its load
//   step, runs the load step again after a close, brings the window to the front;
// - showNew: makes the window afresh from what it is given (the question, the
//   session), in place of any window of that name, and shows it;
// - hide: keeps everything (current row, texts, clock);
// - close: hides the window; its next showing runs the load step again;
// - discard: ends the window object; its next showing creates it afresh.
class WindowDirectory
{
public:
    using Factory = std::function<QWidget *()>;

    virtual ~WindowDirectory() = default;

    // False when the window's load step failed (it told the user why) or no
    // window of that name can be made.
    virtual bool show(WindowId id) = 0;
    virtual bool showNew(WindowId id, const Factory &make) = 0;
    virtual void hide(WindowId id) = 0;
    virtual void close(WindowId id) = 0;
    virtual void discard(WindowId id) = 0;

    // The window object if it exists now, shown or not.
    virtual QWidget *find(WindowId id) const = 0;
};

// Shows one window in place of another: the second is hidden only once the
// first is on screen, so no road leaves the screen bare.
inline bool showInstead(WindowDirectory &windows, WindowId next, WindowId current)
{
    if (!windows.show(next))
        return false;
    windows.hide(current);
    return true;
}

// A window that the directory loads: the load step runs at its first showing
// and again at the next showing after it was closed. A load step that returns
// false has told the user why; the window is discarded and not shown.
class LoadableWindow
{
public:
    virtual ~LoadableWindow() = default;
    virtual bool load() = 0;
};
