#include "gui/exam/ShowAnswerWindow.h"

#include "core/db/DataSource.h"
#include "core/db/Statements.h"
#include "core/exam/QuestionRules.h"
#include "core/exam/TickClock.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/BoundWidgets.h"
#include "gui/kit/ChoiceGrid.h"
#include "gui/kit/ClockDisplay.h"
#include "gui/kit/QuestionTextBox.h"
#include "gui/kit/TextSize.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ShowAnswerWindow::ShowAnswerWindow(qint64 questionId, int exam, Database &database, Platform &platform,
                                   TextSize &textSize)
    : m_questionId(questionId)
    , m_exam(exam)
    , m_platform(platform)
    , m_answer(new DataSource(database, DataSource::Mode::ReadOnly, this))
    , m_shown(new BoundWidgets(*m_answer, this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Show Answer"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
    textSize.follow(this, questionTexts(this));
    connect(m_answer, &DataSource::errorOccurred, this, &ShowAnswerWindow::reportError);
}

// From the top: ID and clock; the question with the Exhibit button at its
// right; the four choices with their key marks; the explanation; Return.
void ShowAnswerWindow::buildControls()
{
    auto *idLabel = new QLabel(QStringLiteral("ID"), this);
    idLabel->setObjectName(QStringLiteral("lblID"));
    auto *id = new QLineEdit(this);
    id->setObjectName(QStringLiteral("text2(1)"));
    id->setAccessibleName(QStringLiteral("ID"));
    id->setEnabled(false);
    id->setMaximumWidth(90);
    idLabel->setBuddy(id);
    m_shown->bind(id, QStringLiteral("ID"));

    m_clock = new TickClock(TickClock::Kind::Elapsed, 0, this);
    QLabel *clock = clockDisplay(*m_clock, this);

    auto *top = new QHBoxLayout;
    top->addWidget(idLabel);
    top->addWidget(id);
    top->addStretch();
    top->addWidget(clock);

    m_question = questionTextBox(this, QStringLiteral("text2(0)"), QStringLiteral("Question"));
    m_question->setFont(appstyle::courierFont());
    m_shown->bind(m_question, QStringLiteral("question"));
    auto *exhibit = new QPushButton(QStringLiteral("E x h i b i t"), this);
    exhibit->setObjectName(QStringLiteral("Picture1"));
    exhibit->setAccessibleName(QStringLiteral("Exhibit")); // read as a word, not letter by letter
    exhibit->setAutoDefault(false);
    connect(exhibit, &QPushButton::clicked, this, &ShowAnswerWindow::showExhibit);
    auto *questionRow = new QHBoxLayout;
    questionRow->addWidget(m_question, 1);
    questionRow->addWidget(exhibit, 0, Qt::AlignTop);

    // The key marks: whatever is clicked, a box shows the stored mark again,
    // so this window never suggests a key other than the stored one.
    auto *choices = new ChoiceGrid({.use = ChoiceGrid::Use::ShowingKey,
                                    .answerNames = {"text2(2)", "text2(3)", "text2(4)", "text2(5)"},
                                    .marks = {}},
                                   *m_shown, this);

    auto *explanationLabel = new QLabel(QStringLiteral("Explanation"), this);
    explanationLabel->setObjectName(QStringLiteral("Label1"));
    QTextEdit *explanation = questionTextBox(this, QStringLiteral("Text3"), QStringLiteral("Explanation"));
    m_shown->bind(explanation, QStringLiteral("explanation"));

    auto *hint = new QLabel(QStringLiteral("Click \"Return\" to close this Window and resume test."), this);
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setFont(appstyle::formFont(false, 12));
    appstyle::setColour(hint, QPalette::WindowText, Qt::red);
    auto *returnButton = new QPushButton(QStringLiteral("&Return"), this);
    returnButton->setObjectName(QStringLiteral("cmdEnd"));
    returnButton->setFont(appstyle::formFont(true, 12));
    returnButton->setAutoDefault(false);
    connect(returnButton, &QPushButton::clicked, this, &ShowAnswerWindow::returnToExam);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint);
    bottom->addStretch();
    bottom->addWidget(returnButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(questionRow, 3);
    layout->addLayout(choices, 4);
    layout->addWidget(explanationLabel);
    layout->addWidget(explanation, 2);
    layout->addLayout(bottom);
}

// Runs once per window object: the key row of the question and a clock from zero. A source that cannot open has said why; the window
// still opens, empty, so that Return leads back to the exam.
bool ShowAnswerWindow::load()
{
    m_clock->start();
    // The one row is read whole, so no statement stays open on the bank
    // while the window waits hidden behind the exhibit viewer.
    if (m_answer->setRecordSource(statements::questionKeyQuery(m_exam), {m_questionId}))
        m_answer->rowCount();
    focusQuestion(m_question); // the question is read first
    return true;
}

// The exhibit's Return goes on to the exam window.
void ShowAnswerWindow::showExhibit()
{
    if (const std::optional<QString> file = questions::exhibitOf(*m_answer))
        emit exhibitRequested(*file);
}

void ShowAnswerWindow::returnToExam()
{
    emit returnRequested();
}

void ShowAnswerWindow::reportError(const QString &message)
{
    m_platform.prompts.message(this, message, Prompts::Icon::Critical);
}

void ShowAnswerWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // Return hides and ends the window itself
    returnToExam();
}
