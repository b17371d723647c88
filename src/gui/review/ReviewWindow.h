#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QWidget>

#include <span>

class BoundWidgets;
class ChoiceGrid;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class ReviewSession;
class TextSize;
class TickClock;
struct Platform;

// What sets one review window apart from the other two.
struct ReviewWindowEntry {
    int exam;         // whose answer key is browsed
    const char *name; // the window: Form11 .. Form13
    const char *caption;
    const char *numberLabel; // LblRec_Count11 .. LblRec_Count33
};

// The review windows of exams 1, 2 and 3, one per entry of the Review menu.
std::span<const ReviewWindowEntry> reviewWindows();

// Form11, Form12, Form13: the whole answer key of one exam, a question at a
// time, with its correct marks, explanation, exhibit and a clock of the time
// since the window first opened. It only shows the key: its source is
// read-only and the mark boxes always show the stored key. End hides the
// window on its first question; the window lives for the rest of the run, so
// it keeps its clock and reopens where End left it.
class ReviewWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ReviewWindow(const ReviewWindowEntry &entry, Database &database, Platform &platform, TextSize &textSize);

    bool load() override;

    void showExhibit();
    void previous();
    void next();
    void end();

signals:
    // The Exhibit button: the picture of the question on screen.
    void exhibitRequested(const QString &file);
    // End, once the window is back on its first question.
    void endRequested();

protected:
    // Closing by the frame is End.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void showQuestion();
    void reportError(const QString &message);

    const ReviewWindowEntry &m_entry;
    Platform &m_platform;
    ReviewSession *m_review;
    BoundWidgets *m_shown;
    ChoiceGrid *m_choices = nullptr;
    QLineEdit *m_questionType = nullptr;
    QLabel *m_questionNumberLabel = nullptr;
    QPushButton *m_exhibit = nullptr;
    QTextEdit *m_question = nullptr;
    TickClock *m_clock = nullptr;
};
