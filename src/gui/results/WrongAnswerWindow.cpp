#include "gui/results/WrongAnswerWindow.h"

#include "core/db/DataSource.h"
#include "core/db/ExamTables.h"
#include "core/db/Statements.h"
#include "core/exam/ExamSession.h"
#include "core/exam/QuestionRules.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/BoundWidgets.h"
#include "gui/kit/ChoiceGrid.h"
#include "gui/kit/QuestionTextBox.h"
#include "gui/kit/TextSize.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Printer.h"
#include "gui/platform/Prompts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr WrongAnswerDesign kDesigns[] = {
    {1,
     "Form41",
     "Exam #1 wrong answers",
     "LblYourChoice",
     "Your Choice(s):",
     "Label2",
     {"ChkYourChoice1", "ChkYourChoice2", "ChkYourChoice3", "ChkYourChoice4"}},
    {2,
     "Form42",
     "Exam #2 wrong answers",
     "Label2",
     "Your Choice",
     "Label3",
     {"ChkYourChoice1", "Check3", "Check2", "Check1"}},
    {3,
     "Form43",
     "Exam #3 wrong answers",
     "Label2",
     "Your Choice",
     "Label3",
     {"ChkYourChoice1", "Check1", "Check2", "Check3"}},
};

QLabel *heading(QWidget *parent, const char *name, const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(appstyle::formFont(true));
    appstyle::setColour(label, QPalette::WindowText, colour);
    return label;
}

} // namespace

std::span<const WrongAnswerDesign> wrongAnswerDesigns()
{
    return kDesigns;
}

WrongAnswerWindow::WrongAnswerWindow(const WrongAnswerDesign &design, const ExamSession &session, Database &database,
                                     Platform &platform, TextSize &textSize)
    : m_design(design)
    , m_session(session)
    , m_platform(platform)
    , m_answers(new DataSource(database, DataSource::Mode::ReadOnly, this))
    , m_shown(new BoundWidgets(*m_answers, this))
{
    setObjectName(QString::fromLatin1(design.name));
    setWindowTitle(QStringLiteral("Correct Answers"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
    textSize.follow(this, questionTexts(this));
    connect(m_answers, &DataSource::errorOccurred, this, &WrongAnswerWindow::reportError);
}

// From the top: the heading; the question with the Exhibit button beside it;
// the column headings; one row per answer (correct choice, answer, your
// choice); the explanation. The buttons stand in a column at the right.
void WrongAnswerWindow::buildControls()
{
    const QString key = bank::answerKeyTable(m_design.exam);
    const QString sheet = bank::answerSheetTable(m_design.exam);

    auto *title = new QLabel(QStringLiteral("Correct Answers With Explanations"), this);
    title->setObjectName(QStringLiteral("lblAnsEspl"));
    QFont titleFont = appstyle::formFont(true);
    titleFont.setPointSize(12);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    m_question = questionTextBox(this, QStringLiteral("Text1"), QStringLiteral("Question"));
    m_question->setFont(appstyle::courierFont());
    m_shown->bind(m_question, QStringLiteral("question"));
    m_exhibit = new QPushButton(QStringLiteral("E x h i b i t"), this);
    m_exhibit->setObjectName(QStringLiteral("Picture1"));
    m_exhibit->setAccessibleName(QStringLiteral("Exhibit")); // read as a word, not letter by letter
    m_exhibit->setAutoDefault(false);
    connect(m_exhibit, &QPushButton::clicked, this, &WrongAnswerWindow::showExhibit);
    auto *questionRow = new QHBoxLayout;
    questionRow->addWidget(m_question, 1);
    questionRow->addWidget(m_exhibit, 0, Qt::AlignTop);

    // Both columns of marks only show: whatever is clicked, a box shows the
    // stored mark again. The correct-choice boxes carry the same names in
    // every window, the candidate's differ.
    const ChoiceGrid::Marks correct{
        .names = {"Chk1", "chk2", "ch3", "Ch4"},
        .field = key + QStringLiteral(".correctanswer%1"),
        .heading = heading(this, "LblCorrect", QStringLiteral("Correct Choice(s):"), QColor(0x00, 0x80, 0x00))};
    const ChoiceGrid::Marks yours{
        .names = m_design.yourChoiceBoxes,
        .accessibleName = QStringLiteral("Your choice %1"),
        .field = sheet + QStringLiteral(".correctanswer%1"),
        .heading = heading(this, m_design.yourChoiceHeading, QString::fromLatin1(m_design.yourChoiceText), Qt::red)};
    auto *choices = new ChoiceGrid({.use = ChoiceGrid::Use::ShowingKey,
                                    .answerNames = {"Text2", "Text3", "Text4", "Text5"},
                                    .marks = correct,
                                    .rightMarks = yours,
                                    .columnSpacing = 10},
                                   *m_shown, this);

    auto *explanationLabel = new QLabel(QStringLiteral("Explanation:"), this);
    explanationLabel->setObjectName(QString::fromLatin1(m_design.explanationHeading));
    explanationLabel->setFont(appstyle::formFont(true));
    QTextEdit *explanation = questionTextBox(this, QStringLiteral("Text6"), QStringLiteral("Explanation"));
    explanation->setFont(appstyle::courierFont());
    explanation->setFont(appstyle::formFont());
    m_shown->bind(explanation, QStringLiteral("explanation"));

    auto *left = new QVBoxLayout;
    left->addLayout(questionRow, 3);
    left->addLayout(choices, 8);
    left->addWidget(explanationLabel);
    left->addWidget(explanation, 3);

    auto *buttons = new QVBoxLayout;
    auto addButton = [this, buttons](const char *name, const QString &caption, void (WrongAnswerWindow::*handler)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        button->setMinimumWidth(140);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    buttons->addStretch();
    addButton("cmdPrevQ", QStringLiteral("&Previous Question"), &WrongAnswerWindow::previous);
    addButton("cmdNextQ", QStringLiteral("&Next Question"), &WrongAnswerWindow::next);
    addButton("cmdPrintQ", QStringLiteral("&Print Question"), &WrongAnswerWindow::printQuestion);
    // Tab keeps its way through the window; Alt+D reaches it.
    addButton("cmdSavePdf", QStringLiteral("Save as P&DF..."), &WrongAnswerWindow::saveAsPdf)
        ->setFocusPolicy(Qt::NoFocus);
    addButton("cmdScoreRep", QStringLiteral("&Score Report"), &WrongAnswerWindow::scoreReport);
    buttons->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addSpacing(12);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);
}

// Runs once per window object, at the first View Answers after an exam. The
// result holds at most the drawn questions, so it is read whole at once and
// the bank's statement let go. With no wrong answers the window stays empty.
bool WrongAnswerWindow::load()
{
    Q_ASSERT(m_session.exam() == m_design.exam);
    setWindowTitle(QString::fromLatin1(m_design.caption));

    // Counting reads every row without moving: the first row is shown once.
    if (m_answers->setRecordSource(statements::wrongAnswerReviewQuery(m_design.exam)))
        (void)m_answers->rowCount();
    showQuestion(); // with no wrong answers: no question, so no exhibit
    return true;
}

// Stays on the first question; without questions, does nothing. The focus
// goes to the question, so it is read from its start.
void WrongAnswerWindow::previous()
{
    if (m_answers->stepBack())
        showQuestion();
}

// Stays on the last question; without questions, does nothing.
void WrongAnswerWindow::next()
{
    if (m_answers->stepForward())
        showQuestion();
}

void WrongAnswerWindow::printQuestion()
{
    QString error;
    if (!m_platform.printer.printWindow(*this, error))
        m_platform.prompts.message(this, QStringLiteral("The question was not printed. %1").arg(error),
                                   Prompts::Icon::Warning);
}

void WrongAnswerWindow::saveAsPdf()
{
    saveWindowAsPdf(*this, m_platform.prompts, QStringLiteral("The question was not saved."));
}

// The score sheet comes back as it was left; this window keeps its question.
void WrongAnswerWindow::scoreReport()
{
    emit scoreReportRequested();
}

// What a new question changes besides its bound fields: the Exhibit button,
// and the focus, on the question, so it is read from its start.
void WrongAnswerWindow::showQuestion()
{
    m_exhibit->setVisible(questions::exhibitOf(*m_answers).has_value());
    focusQuestion(m_question);
}

void WrongAnswerWindow::showExhibit()
{
    if (const auto file = questions::exhibitOf(*m_answers))
        emit exhibitRequested(*file);
}

void WrongAnswerWindow::reportError(const QString &message)
{
    m_platform.prompts.message(this, message, Prompts::Icon::Critical);
}

void WrongAnswerWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // Score Report hides the window itself
    scoreReport();
}
