#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QWidget>

#include <array>
#include <span>

class BoundWidgets;
class DataSource;
class Database;
class ExamSession;
class QPushButton;
class QTextEdit;
class TextSize;
struct Platform;

// What sets the wrong-answer window of one exam apart from the other two.
struct WrongAnswerDesign {
    int exam;
    const char *name;                            // the window: Form41 .. Form43
    const char *caption;                         // set by the load step
    const char *yourChoiceHeading;               // its name
    const char *yourChoiceText;                  // its text
    const char *explanationHeading;              // its name
    std::array<const char *, 4> yourChoiceBoxes; // the candidate's box of answer 1..4
};

// The wrong-answer windows of exams 1, 2 and 3.
std::span<const WrongAnswerDesign> wrongAnswerDesigns();

// Form41, Form42, Form43: the questions of the exam just scored that the
// candidate answered wrongly, one at a time, with the correct marks and the
// candidate's own side by side and the explanation. Opened by the score
// sheet's View Answers; Score Report (or closing by the frame) goes back to
// the sheet as it was left. Nothing is ever written: the source is read-only
// and every mark box shows the stored mark whatever is clicked.
class WrongAnswerWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    WrongAnswerWindow(const WrongAnswerDesign &design, const ExamSession &session, Database &database,
                      Platform &platform, TextSize &textSize);

    // Always true, so that Score Report leads back even when the answers
    // cannot be read.
    bool load() override;

    void previous();
    void next();
    void printQuestion();
    void saveAsPdf();
    void scoreReport();

signals:
    // The Exhibit button: the picture of the question on screen.
    void exhibitRequested(const QString &file);
    // Score Report: back to the score sheet.
    void scoreReportRequested();

protected:
    // Closing by the frame is Score Report.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void showExhibit();
    void showQuestion();
    void reportError(const QString &message);

    const WrongAnswerDesign &m_design;
    const ExamSession &m_session;
    Platform &m_platform;
    DataSource *m_answers;
    BoundWidgets *m_shown;
    QPushButton *m_exhibit = nullptr;
    QTextEdit *m_question = nullptr;
};
