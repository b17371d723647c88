#include "gui/exam/ExamWindow.h"

#include "core/db/DataSource.h"
#include "core/exam/ExamSession.h"
#include "core/exam/TickClock.h"
#include "gui/app/AppStyle.h"
#include "gui/app/BoundWidgets.h"
#include "gui/app/ExamFlow.h"
#include "gui/exam/ClockDisplay.h"
#include "gui/exam/Exhibit.h"
#include "gui/exam/QuestionTextBox.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

ExamWindow::ExamWindow(ExamSession &session, Platform &platform, ExamFlow &flow)
    : m_session(session)
    , m_platform(platform)
    , m_flow(flow)
    , m_shown(new BoundWidgets(session.questions(), this))
{
    setObjectName(QStringLiteral("Form211"));
    setWindowTitle(QStringLiteral("Exam"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
    connect(&session.questions(), &DataSource::errorOccurred, this, &ExamWindow::reportError);
}

void ExamWindow::buildControls()
{
    // Top line: ID, question number, pause, time left.
    auto *idLabel = new QLabel(QStringLiteral("ID"), this);
    idLabel->setObjectName(QStringLiteral("lblID"));
    auto *id = new QLineEdit(this);
    id->setObjectName(QStringLiteral("Text1"));
    id->setAccessibleName(QStringLiteral("ID"));
    id->setReadOnly(true); // display only: a typed ID would be written to the draw
    id->setMaximumWidth(90);
    idLabel->setBuddy(id);
    m_shown->bind(id, QStringLiteral("tblRandom.ID"));

    auto *numberLabel = new QLabel(QStringLiteral("Question No."), this);
    numberLabel->setObjectName(QStringLiteral("Label2"));
    numberLabel->setFont(appstyle::formFont(true));
    m_questionNumber = new QLabel(QStringLiteral("Record_count"), this);
    m_questionNumber->setObjectName(QStringLiteral("LblRec_Count"));
    m_questionNumber->setFont(appstyle::formFont(true, 12));

    // A bordered label that works as a button, and is one for the keyboard and screen readers.
    m_pause = new QPushButton(QStringLiteral("Pause Timer"), this);
    m_pause->setObjectName(QStringLiteral("LblPause"));
    m_pause->setAutoDefault(false);
    m_pause->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid black; padding: 2px 6px; }"
                                          "QPushButton:focus { border: 2px solid palette(highlight); }"));
    QFont twelve = appstyle::formFont();
    twelve.setPointSize(12);
    m_pause->setFont(twelve);
    connect(m_pause, &QPushButton::clicked, this, &ExamWindow::togglePause);
    auto *timeLeft = new QLabel(QStringLiteral("Time Left:"), this);
    timeLeft->setObjectName(QStringLiteral("Label1"));
    timeLeft->setFont(appstyle::formFont(true));
    timeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel *clock = clockDisplay(m_session.clock(), this);
    connect(&m_session.clock(), &TickClock::timeUp, this, &ExamWindow::endExam);

    auto *top = new QHBoxLayout;
    top->addWidget(idLabel);
    top->addWidget(id);
    top->addSpacing(24);
    top->addWidget(numberLabel);
    top->addWidget(m_questionNumber);
    top->addStretch();
    top->addWidget(m_pause);
    top->addSpacing(24);
    top->addWidget(timeLeft);
    top->addWidget(clock);

    // The question, with the Exhibit button at its right.
    m_questionType = new QLineEdit(this);
    m_questionType->setObjectName(QStringLiteral("Text3"));
    m_questionType->hide();
    m_shown->bind(m_questionType, QStringLiteral("question_type"));
    m_question = questionTextBox(this, QStringLiteral("text2(0)"), QStringLiteral("Question"));
    m_question->setFont(appstyle::courierFont());
    m_shown->bind(m_question, QStringLiteral("question"));
    m_exhibit = new QPushButton(this);
    m_exhibit->setObjectName(QStringLiteral("Picture1"));
    m_exhibit->setAccessibleName(QStringLiteral("Diagram")); // the word its picture shows
    m_exhibit->setAccessibleDescription(QStringLiteral("Shows the exhibit of this question"));
    m_exhibit->setIcon(diagramPicture());
    m_exhibit->setIconSize(QSize(104, 33));
    m_exhibit->setFlat(true);
    m_exhibit->setFixedSize(104 + 8, 33 + 8);
    m_exhibit->hide();
    connect(m_exhibit, &QPushButton::clicked, this, &ExamWindow::showExhibit);

    auto *questionRow = new QHBoxLayout;
    questionRow->addWidget(m_question, 1);
    questionRow->addWidget(m_exhibit, 0, Qt::AlignTop);

    auto *bestChoice =
        new QLabel(QStringLiteral("Select the best Choice(s). Choose only ONE choice unless specified above."), this);
    bestChoice->setObjectName(QStringLiteral("lblBestChoice"));
    appstyle::setColour(bestChoice, QPalette::WindowText, Qt::red);

    // The four choices: option button and check box on the same spot, then the
    // text. A choice's button is read with its answer, so the text box, which
    // stays readable, is no tab stop of its own.
    auto *choices = new QGridLayout;
    const int boxIndex[4] = {1, 2, 4, 5};
    for (int n = 0; n < 4; ++n) {
        const QString choice = QStringLiteral("Choice %1").arg(n + 1);
        auto *option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("Option%1").arg(n + 1));
        option->setAccessibleName(choice);
        m_shown->bindDescription(option, QStringLiteral("answer%1").arg(n + 1));
        auto *check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check%1").arg(n + 1));
        check->setAccessibleName(choice);
        m_shown->bind(check, QStringLiteral("correctanswer%1").arg(n + 1));
        m_shown->bindDescription(check, QStringLiteral("answer%1").arg(n + 1));
        auto *text =
            questionTextBox(this, QStringLiteral("text2(%1)").arg(boxIndex[n]), QStringLiteral("Answer %1").arg(n + 1));
        text->setFont(appstyle::courierFont());
        text->setFocusPolicy(Qt::NoFocus);
        m_shown->bind(text, QStringLiteral("answer%1").arg(n + 1));
        m_boxes.options[n] = option;
        m_boxes.checks[n] = check;
        choices->addWidget(option, n, 0, Qt::AlignTop);
        choices->addWidget(check, n, 0, Qt::AlignTop);
        choices->addWidget(text, n, 1);
    }
    connectOptionRule(m_boxes);

    auto makeButton = [this](const char *name, const QString &caption, void (ExamWindow::*handler)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(makeButton("cmdEndExam", QStringLiteral("&End Exam"), &ExamWindow::endExam));
    bottom->addWidget(makeButton("cmdPrevQ", QStringLiteral("&Previous Question"), &ExamWindow::previous));
    bottom->addWidget(makeButton("CmdNextQ", QStringLiteral("&Next Question"), &ExamWindow::next));
    bottom->addStretch();
    bottom->addWidget(makeButton("Command1", QStringLiteral("Show Answer Now !"), &ExamWindow::showAnswer));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(questionRow, 3);
    layout->addWidget(bestChoice);
    layout->addLayout(choices, 4);
    layout->addLayout(bottom);
    orderTabStops();
}

// Tab goes through the window as it reads, top to bottom and left to right,
// except at the bottom: Next first, End Exam last, out of the way of a
// candidate who tabs on after answering. Hidden controls are passed over.
void ExamWindow::orderTabStops()
{
    QList<QWidget *> order = {findChild<QWidget *>(QStringLiteral("Text1")), m_pause, m_question, m_exhibit};
    for (int n = 0; n < 4; ++n)
        order << m_boxes.options[n] << m_boxes.checks[n];
    for (const char *name : {"CmdNextQ", "cmdPrevQ", "Command1", "cmdEndExam"})
        order << findChild<QWidget *>(QString::fromLatin1(name));
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The exam's first question on screen, its clock running.
bool ExamWindow::load()
{
    setWindowTitle(QStringLiteral("Exam #%1").arg(m_session.exam()));
    showQuestion();
    m_session.clock().start();
    return true;
}

// Pauses a running countdown, or runs a paused one again; nothing else stops.
void ExamWindow::togglePause()
{
    const bool paused = m_session.clock().togglePause();
    m_pause->setText(paused ? QStringLiteral("Restart Timer") : QStringLiteral("Pause Timer"));
}

void ExamWindow::next()
{
    if (m_session.next())
        showQuestion();
}

void ExamWindow::previous()
{
    if (m_session.previous())
        showQuestion();
}

// What the bound widgets do not show by themselves: the answer layout of the
// question type, its number, and the Exhibit button when it has an exhibit.
// The focus goes to the question, so a new question is read from its start.
void ExamWindow::showQuestion()
{
    applyAnswerLayout(m_questionType->text(), m_boxes);
    const QString number = QString::number(m_session.questionNumber());
    m_questionNumber->setText(number);
    m_questionNumber->setAccessibleName(QStringLiteral("Question No. ") + number);
    m_exhibit->setVisible(m_session.exhibit().has_value());
    focusQuestion(m_question);
}

void ExamWindow::showExhibit()
{
    if (const std::optional<QString> file = m_session.exhibit())
        m_flow.showExhibit(*file, WindowId::Exam, WindowId::Exam);
}

// Writes the marks of the question on screen and hands over to the score sheet.
// Marks that cannot be written keep the exam open, so nothing is scored without them.
void ExamWindow::endExam()
{
    if (m_session.isFinished() || !m_session.finish())
        return;
    m_flow.showScoreSheet();
}

// Replaces the one showans row with the question on screen, then shows its
// answer. The marks on screen are not written here; the next move writes them.
void ExamWindow::showAnswer()
{
    const Result<qint64> shown = m_session.recordShownAnswer();
    if (!shown) {
        if (m_session.questions().hasCurrentRow())
            reportError(shown.error());
        return;
    }
    m_flow.showAnswer(*shown);
}

void ExamWindow::reportError(const QString &message)
{
    m_platform.prompts.message(this, message, Prompts::Icon::Critical);
}

// Closing by the frame asks whether to end the exam; No keeps it running.
void ExamWindow::closeEvent(QCloseEvent *event)
{
    if (m_session.isFinished()) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_platform.prompts.askYesNo(this, QStringLiteral("Do you want to end the exam now?"), Prompts::Icon::Question)
        == Prompts::Answer::Yes)
        endExam();
}
