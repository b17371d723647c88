#include "gui/review/ReviewWindow.h"

#include "core/db/DataSource.h"
#include "core/exam/ReviewSession.h"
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

namespace {

const ReviewWindowEntry kReviewWindows[] = {
    {1, "Form11", "Review - Exam #1", "LblRec_Count11"},
    {2, "Form12", "Review - Exam #2", "LblRec_Count22"},
    {3, "Form13", "Review - Exam #3", "LblRec_Count33"},
};

} // namespace

std::span<const ReviewWindowEntry> reviewWindows()
{
    return kReviewWindows;
}

ReviewWindow::ReviewWindow(const ReviewWindowEntry &entry, Database &database, Platform &platform, TextSize &textSize)
    : m_entry(entry)
    , m_platform(platform)
    , m_review(new ReviewSession(database, entry.exam, this))
    , m_shown(new BoundWidgets(m_review->key(), this))
{
    setObjectName(QString::fromLatin1(entry.name));
    setWindowTitle(QString::fromLatin1(entry.caption));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
    textSize.follow(this, questionTexts(this));
    connect(&m_review->key(), &DataSource::errorOccurred, this, &ReviewWindow::reportError);
}

// From the top: question number, ID and clock; at the left the question, the
// four choices with their key marks and the explanation; at the right the
// Exhibit button and the three buttons in a column.
void ReviewWindow::buildControls()
{
    auto *numberLabel = new QLabel(QStringLiteral("Question No."), this);
    numberLabel->setObjectName(QStringLiteral("Label2"));
    numberLabel->setFont(appstyle::formFont(true));
    m_questionNumberLabel = new QLabel(QStringLiteral("Record_count"), this);
    m_questionNumberLabel->setObjectName(QString::fromLatin1(m_entry.numberLabel));
    m_questionNumberLabel->setFont(appstyle::formFont(true, 12));

    auto *idLabel = new QLabel(QStringLiteral("ID"), this);
    idLabel->setObjectName(QStringLiteral("lblID"));
    auto *id = new QLineEdit(this);
    id->setObjectName(QStringLiteral("Text1"));
    id->setAccessibleName(QStringLiteral("ID"));
    id->setEnabled(false);
    id->setMaximumWidth(90);
    idLabel->setBuddy(id);
    m_shown->bind(id, QStringLiteral("ID"));

    m_clock = new TickClock(TickClock::Kind::Elapsed, 0, this);
    QLabel *clock = clockDisplay(*m_clock, this);

    auto *top = new QHBoxLayout;
    top->addWidget(numberLabel);
    top->addWidget(m_questionNumberLabel);
    top->addStretch();
    top->addWidget(idLabel);
    top->addWidget(id);
    top->addSpacing(24);
    top->addWidget(clock);

    m_questionType = new QLineEdit(this);
    m_questionType->setObjectName(QStringLiteral("Text4"));
    m_questionType->hide();
    m_shown->bind(m_questionType, QStringLiteral("question_type"));
    m_question = questionTextBox(this, QStringLiteral("text2(0)"), QStringLiteral("Question"));
    m_question->setFont(appstyle::courierFont());
    m_shown->bind(m_question, QStringLiteral("question"));

    // The key marks: a check box per choice and an option button on the same
    // spot. Whatever is clicked, they show the stored key again at once, so
    // this window never suggests another key; the source never writes.
    m_choices = new ChoiceGrid({.use = ChoiceGrid::Use::ShowingKey,
                                .answerNames = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"},
                                .marks = {},
                                .options = true},
                               *m_shown, this);

    auto *explanationLabel = new QLabel(QStringLiteral("Explanation"), this);
    explanationLabel->setObjectName(QStringLiteral("Label1"));
    explanationLabel->setFont(appstyle::formFont(false, 12));
    QTextEdit *explanation = questionTextBox(this, QStringLiteral("Text3"), QStringLiteral("Explanation"));
    m_shown->bind(explanation, QStringLiteral("explanation"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_question, 3);
    left->addLayout(m_choices, 4);
    left->addWidget(explanationLabel);
    left->addWidget(explanation, 2);

    m_exhibit = new QPushButton(QStringLiteral("E x h i b i t"), this);
    m_exhibit->setObjectName(QStringLiteral("Picture1"));
    m_exhibit->setAccessibleName(QStringLiteral("Exhibit")); // read as a word, not letter by letter
    m_exhibit->setAutoDefault(false);
    QSizePolicy keepPlace = m_exhibit->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true); // the buttons below stay put from question to question
    m_exhibit->setSizePolicy(keepPlace);
    m_exhibit->hide();
    connect(m_exhibit, &QPushButton::clicked, this, &ReviewWindow::showExhibit);
    auto makeButton = [this](const char *name, const QString &caption, void (ReviewWindow::*handler)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    QPushButton *previousButton = makeButton("cmdPrevQ", QStringLiteral("&Previous Question"), &ReviewWindow::previous);
    QPushButton *nextButton = makeButton("CmdNextQ", QStringLiteral("&Next Question"), &ReviewWindow::next);
    QPushButton *endButton = makeButton("cmdEnd", QStringLiteral("&End"), &ReviewWindow::end);
    auto *right = new QVBoxLayout;
    right->addWidget(m_exhibit);
    right->addSpacing(24);
    right->addWidget(previousButton);
    right->addWidget(nextButton);
    right->addWidget(endButton);
    right->addStretch();

    // Tab: the question and the Exhibit button beside it, the answers and the
    // explanation, then the buttons of the right-hand column.
    QList<QWidget *> order = {m_question, m_exhibit};
    order << m_choices->tabStops() << explanation << previousButton << nextButton << endButton;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
}

// Runs once: the window lives for the rest of the run, so its clock counts
// from the first opening. A key that cannot be read has said why, and the
// window does not open.
bool ReviewWindow::load()
{
    if (!m_review->open())
        return false;
    m_clock->start();
    showQuestion();
    return true;
}

void ReviewWindow::showExhibit()
{
    if (const std::optional<QString> file = m_review->exhibit())
        emit exhibitRequested(*file);
}

void ReviewWindow::previous()
{
    if (m_review->previous())
        showQuestion();
}

void ReviewWindow::next()
{
    if (m_review->next())
        showQuestion();
}

// Back to the first question, then the main window in this one's place. The
// window keeps its clock running and reopens on that question.
void ReviewWindow::end()
{
    (void)m_review->first(); // a key without questions stays as it is
    showQuestion();
    emit endRequested();
}

void ReviewWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // End hides the window itself
    end();
}

// What the bound widgets do not show by themselves; the focus goes to the
// question, so a new question is read from its start.
void ReviewWindow::showQuestion()
{
    m_choices->showLayoutOf(m_questionType->text());
    const QString number = QString::number(m_review->questionNumber());
    m_questionNumberLabel->setText(number);
    m_questionNumberLabel->setAccessibleName(QStringLiteral("Question No. ") + number);
    m_exhibit->setVisible(m_review->exhibit().has_value());
    focusQuestion(m_question);
}

void ReviewWindow::reportError(const QString &message)
{
    m_platform.prompts.message(this, message, Prompts::Icon::Critical);
}
