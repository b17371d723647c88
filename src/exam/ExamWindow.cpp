#include "exam/ExamWindow.h"

#include "app/AppStyle.h"
#include "app/SharedGlobals.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/ExamTables.h"
#include "db/RandomDraw.h"
#include "db/Statements.h"
#include "exam/Exhibit.h"
#include "exam/QuestionTextBox.h"
#include "exam/TickClock.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTextEdit>

ExamWindow::ExamWindow(SharedGlobals &globals, Database &database, Platform &platform, WindowDirectory &windows)
    : m_globals(globals)
    , m_database(database)
    , m_platform(platform)
    , m_windows(windows)
    , m_questions(new DataSource(database, DataSource::Mode::Updatable, this))
{
    setObjectName(QStringLiteral("Form211"));
    setWindowTitle(QStringLiteral("Exam"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
    connect(m_questions, &DataSource::errorOccurred, this, &ExamWindow::reportError);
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
    m_questions->bind(id, QStringLiteral("tblRandom.ID"));

    auto *numberLabel = new QLabel(QStringLiteral("Question No."), this);
    numberLabel->setObjectName(QStringLiteral("Label2"));
    numberLabel->setFont(appstyle::formFont(true));
    m_questionNumber = new QLabel(QStringLiteral("Record_count"), this);
    m_questionNumber->setObjectName(QStringLiteral("LblRec_Count"));
    m_questionNumber->setFont(appstyle::formFont(true, 12));
    m_questionNumber->setAccessibleDescription(QStringLiteral("Question number"));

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
    QLabel *clock = TickClock::makeDisplay(TickClock::Kind::Countdown, this);
    m_clock = new TickClock(TickClock::Kind::Countdown, clock, this, &m_globals);
    connect(m_clock, &TickClock::timeUp, this, &ExamWindow::endExam);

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
    m_questions->bind(m_questionType, QStringLiteral("question_type"));
    auto *question = questionTextBox(this, QStringLiteral("text2(0)"), QStringLiteral("Question"));
    question->setFont(appstyle::courierFont());
    m_questions->bind(question, QStringLiteral("question"));
    m_exhibit = new QPushButton(this);
    m_exhibit->setObjectName(QStringLiteral("Picture1"));
    m_exhibit->setAccessibleName(QStringLiteral("Exhibit"));
    m_exhibit->setIcon(diagramPicture());
    m_exhibit->setIconSize(QSize(104, 33));
    m_exhibit->setFlat(true);
    m_exhibit->setFixedSize(104 + 8, 33 + 8);
    m_exhibit->hide();
    connect(m_exhibit, &QPushButton::clicked, this,
            [this] { exhibitClickRule(*m_questions, m_globals, m_windows, WindowId::Exam); });

    auto *questionRow = new QHBoxLayout;
    questionRow->addWidget(question, 1);
    questionRow->addWidget(m_exhibit, 0, Qt::AlignTop);

    auto *bestChoice = new QLabel(
        QStringLiteral("Select the best Choice(s). Choose only ONE choice unless specified above."), this);
    bestChoice->setObjectName(QStringLiteral("lblBestChoice"));
    appstyle::setColour(bestChoice, QPalette::WindowText, Qt::red);

    // The four choices: option button and check box on the same spot, then the text.
    auto *choices = new QGridLayout;
    const int boxIndex[4] = {1, 2, 4, 5};
    for (int n = 0; n < 4; ++n) {
        const QString choice = QStringLiteral("Choice %1").arg(n + 1);
        auto *option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("Option%1").arg(n + 1));
        option->setAccessibleName(choice);
        auto *check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check%1").arg(n + 1));
        check->setAccessibleName(choice);
        m_questions->bind(check, QStringLiteral("correctanswer%1").arg(n + 1));
        auto *text = questionTextBox(this, QStringLiteral("text2(%1)").arg(boxIndex[n]), QStringLiteral("Answer %1").arg(n + 1));
        text->setFont(appstyle::courierFont());
        m_questions->bind(text, QStringLiteral("answer%1").arg(n + 1));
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
}

// Set-up for a new exam: draw, bind, show the first question. Questions are
// drawn before the number is counted, so a draw that fails changes nothing.
bool ExamWindow::load()
{
    const int exam = m_globals.activeExam;
    setWindowTitle(QStringLiteral("Exam #%1").arg(exam));

    QRandomGenerator random = QRandomGenerator::securelySeeded();
    const DrawResult draw = drawRandomQuestions(m_database, exam, kExamQuestions, random);
    if (draw.outcome != DrawResult::Outcome::Drawn) {
        const bool tooFew = draw.outcome == DrawResult::Outcome::TooFew;
        m_platform.prompts.message(this, draw.errorText, tooFew ? Prompts::Icon::None : Prompts::Icon::Critical);
        return false;
    }

    m_recordSource = statements::drawnQuestionsQuery(exam);
    const QString sheet = bank::answerSheetTable(exam);
    m_questions->setWriteBack({sheet, sheet + QStringLiteral(".ID"),
                               {QStringLiteral("correctanswer1"), QStringLiteral("correctanswer2"),
                                QStringLiteral("correctanswer3"), QStringLiteral("correctanswer4")}});
    if (!m_questions->setRecordSource(m_recordSource) || !m_questions->hasCurrentRow())
        return false; // a failure to open was reported; a drawn exam has rows

    ++m_globals.examQuestionNumber;
    showQuestionNumber();
    exhibitVisibilityStep(*m_questions, m_globals, m_exhibit);
    applyAnswerLayout(m_questionType->text(), m_boxes);
    findChild<QWidget *>(QStringLiteral("text2(0)"))->setFocus(); // the question is read first
    m_clock->start();
    return true;
}

// Pauses a running countdown, or runs a paused one again; nothing else stops.
void ExamWindow::togglePause()
{
    const bool paused = m_clock->togglePause();
    m_pause->setText(paused ? QStringLiteral("Restart Timer") : QStringLiteral("Pause Timer"));
}

void ExamWindow::next()
{
    if (!m_questions->moveNext())
        return;
    ++m_globals.examQuestionNumber;
    if (m_questions->isEof()) {
        m_questions->movePrevious(); // back to the last question
        --m_globals.examQuestionNumber;
    }
    afterMove();
}

void ExamWindow::previous()
{
    if (!m_questions->movePrevious())
        return;
    --m_globals.examQuestionNumber;
    if (m_questions->isBof()) {
        m_questions->moveNext(); // back to the first question
        ++m_globals.examQuestionNumber;
    }
    afterMove();
}

void ExamWindow::afterMove()
{
    applyAnswerLayout(m_questionType->text(), m_boxes);
    showQuestionNumber();
    exhibitVisibilityStep(*m_questions, m_globals, m_exhibit);
}

void ExamWindow::showQuestionNumber()
{
    m_questionNumber->setText(QString::number(m_globals.examQuestionNumber));
}

// Writes the marks of the question on screen and hands over to the score sheet.
// Marks that cannot be written keep the exam open, so nothing is scored without them.
void ExamWindow::endExam()
{
    if (m_ended || !m_questions->submit())
        return;
    m_ended = true;
    m_clock->stop();
    m_questions->close();
    // At a time-out the answer or an exhibit may be on screen: nothing of the finished exam lingers.
    m_windows.discard(WindowId::ShowAnswer);
    m_windows.discard(WindowId::ExhibitViewer);
    m_windows.show(WindowId::ScoreSheet);
    if (!m_windows.find(WindowId::ScoreSheet))
        m_windows.show(WindowId::Main); // the sheet said why it cannot be shown
    m_windows.close(WindowId::Exam);
}

// Replaces the one showans row with the question on screen, then shows its
// answer. The marks on screen are not written here; the next move writes them.
void ExamWindow::showAnswer()
{
    if (!m_questions->hasCurrentRow())
        return;
    const QVariant id = m_questions->field(QStringLiteral("tblRandom.ID"));
    if (!m_database.execInTransaction(
            {statements::clearShownAnswerStatement(), {statements::appendShownAnswerStatement(), {id}}})) {
        reportError(m_database.errorText());
        return;
    }
    // A show-answer window left hidden through the exhibit viewer holds an
    // older question: every request builds the window afresh.
    m_windows.discard(WindowId::ShowAnswer);
    showInstead(m_windows, WindowId::ShowAnswer, WindowId::Exam);
}

void ExamWindow::reportError(const QString &message)
{
    m_platform.prompts.message(this, message, Prompts::Icon::Critical);
}

// Closing by the frame asks whether to end the exam; No keeps it running.
void ExamWindow::closeEvent(QCloseEvent *event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_platform.prompts.askYesNo(this, QStringLiteral("Do you want to end the exam now?"), Prompts::Icon::Question)
        == Prompts::Answer::Yes)
        endExam();
}
