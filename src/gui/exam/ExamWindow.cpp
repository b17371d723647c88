#include "gui/exam/ExamWindow.h"

#include "core/db/DataSource.h"
#include "core/exam/ExamOptions.h"
#include "core/exam/ExamSession.h"
#include "core/exam/TickClock.h"
#include "gui/exam/QuestionOverview.h"
#include "gui/exam/ReviewScreen.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/BoundWidgets.h"
#include "gui/kit/ChoiceGrid.h"
#include "gui/kit/ClockDisplay.h"
#include "gui/kit/DiagramPicture.h"
#include "gui/kit/QuestionTextBox.h"
#include "gui/kit/TextSize.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

ExamWindow::ExamWindow(ExamSession &session, Platform &platform, TextSize &textSize)
    : m_session(session)
    , m_platform(platform)
    , m_shown(new BoundWidgets(session.questions(), this))
{
    setObjectName(QStringLiteral("Form211"));
    setWindowTitle(QStringLiteral("Exam"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
    textSize.follow(this, questionTexts(this) << m_feedback); // study mode's answer and explanation
    connect(&session.questions(), &DataSource::errorOccurred, this, &ExamWindow::reportError);
    connect(&session, &ExamSession::timeWarning, this, &ExamWindow::warnOfTime);
}

void ExamWindow::buildControls()
{
    // Top line: ID, question number, the mark for review, pause, time left.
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
    // Room for two digits, so nothing moves from question 10 on.
    m_questionNumber->setMinimumWidth(QFontMetrics(m_questionNumber->font()).horizontalAdvance(QStringLiteral("00")));
    m_markForReview = new QCheckBox(QStringLiteral("&Mark for Review"), this);
    m_markForReview->setObjectName(QStringLiteral("chkMarkForReview"));
    m_markForReview->setAccessibleName(QStringLiteral("Mark for review"));
    connect(m_markForReview, &QCheckBox::toggled, this, &ExamWindow::markForReview);

    // A bordered label that works as a button, and is one for the keyboard and screen readers.
    m_pause = new QPushButton(QStringLiteral("Pause Timer"), this);
    m_pause->setObjectName(QStringLiteral("LblPause"));
    m_pause->setAutoDefault(false);
    // The focus's thicker border takes the room of a margin, so the button keeps its size.
    m_pause->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid palette(window-text); margin: 1px; padding: 2px 6px; }"
                       "QPushButton:focus { border: 2px solid palette(highlight); margin: 0px; }"));
    QFont twelve = appstyle::formFont();
    twelve.setPointSize(12);
    m_pause->setFont(twelve);
    // Room for the longer caption, so nothing on the line moves when it changes.
    const QFontMetrics pauseMetrics(twelve);
    m_pause->setMinimumWidth(std::max(pauseMetrics.horizontalAdvance(QStringLiteral("Pause Timer")),
                                      pauseMetrics.horizontalAdvance(QStringLiteral("Restart Timer")))
                             + 2 * 6 + 2 * 2 + 8);
    connect(m_pause, &QPushButton::clicked, this, &ExamWindow::togglePause);
    // An untimed exam's clock counts the time used; a hidden one comes back with the warnings.
    const ExamOptions &options = m_session.options();
    m_timeLeft = new QLabel(options.untimed ? QStringLiteral("Time Used:") : QStringLiteral("Time Left:"), this);
    m_timeLeft->setObjectName(QStringLiteral("Label1"));
    m_timeLeft->setFont(appstyle::formFont(true));
    m_timeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_clock = clockDisplay(m_session.clock(), this);
    m_timeLeft->setVisible(!options.hideClock);
    m_clock->setVisible(!options.hideClock);
    connect(&m_session.clock(), &TickClock::timeUp, this, &ExamWindow::finishExam);
    // Shown from the first warning on; the clock changes its look with it.
    m_timeWarning = new QLabel(this);
    m_timeWarning->setObjectName(QStringLiteral("lblTimeWarning"));
    m_timeWarning->setFont(appstyle::formFont(true, 12));
    m_timeWarning->setTextFormat(Qt::PlainText);
    appstyle::setColour(m_timeWarning, QPalette::WindowText, appstyle::kDarkRed);
    m_timeWarning->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(idLabel);
    top->addWidget(id);
    top->addSpacing(24);
    top->addWidget(numberLabel);
    top->addWidget(m_questionNumber);
    top->addSpacing(24);
    top->addWidget(m_markForReview);
    top->addStretch();
    top->addWidget(m_timeWarning);
    top->addSpacing(24);
    top->addWidget(m_pause);
    top->addSpacing(24);
    top->addWidget(m_timeLeft);
    top->addWidget(m_clock);

    // While stepping through a set of the review screen: where in it, and the way back.
    m_reviewLine = new QLabel(this);
    m_reviewLine->setObjectName(QStringLiteral("lblReviewing"));
    m_reviewLine->setFont(appstyle::formFont(true));
    m_reviewLine->setTextFormat(Qt::PlainText);
    m_returnToReview = new QPushButton(QStringLiteral("&Return to Review Screen"), this);
    m_returnToReview->setObjectName(QStringLiteral("cmdReturnToReview"));
    m_returnToReview->setAutoDefault(false);
    connect(m_returnToReview, &QPushButton::clicked, this, &ExamWindow::reviewScreenRequested);
    m_reviewLine->hide();
    m_returnToReview->hide();
    auto *reviewRow = new QHBoxLayout;
    reviewRow->addWidget(m_reviewLine);
    reviewRow->addStretch();
    reviewRow->addWidget(m_returnToReview);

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
    // That the clock stands still, on a line that is there anyway, so that nothing moves when it shows.
    m_pausedLine = new QLabel(QStringLiteral("The timer is paused."), this);
    m_pausedLine->setObjectName(QStringLiteral("lblPaused"));
    m_pausedLine->setFont(appstyle::formFont(true));
    QSizePolicy keepRoom = m_pausedLine->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_pausedLine->setSizePolicy(keepRoom);
    m_pausedLine->hide();
    auto *bestChoiceRow = new QHBoxLayout;
    bestChoiceRow->addWidget(bestChoice);
    bestChoiceRow->addStretch();
    bestChoiceRow->addWidget(m_pausedLine);

    // The four choices: option button and check box on the same spot, then the text.
    m_choices = new ChoiceGrid({.use = ChoiceGrid::Use::Answering,
                                .answerNames = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"},
                                .marks = {.accessibleName = QStringLiteral("Choice %1")},
                                .options = true,
                                .strikes = true},
                               *m_shown, this);
    connect(m_choices, &ChoiceGrid::strikeRequested, this, &ExamWindow::strike);

    // Study mode: Check beside the choices, and under them whether the answer is right and why.
    m_check = new QPushButton(QStringLiteral("Chec&k"), this);
    m_check->setObjectName(QStringLiteral("cmdCheck"));
    m_check->setAutoDefault(false);
    m_check->setAccessibleDescription(QStringLiteral("Shows whether the answer is right, and locks it"));
    connect(m_check, &QPushButton::clicked, this, &ExamWindow::checkAnswer);
    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("lblFeedback"));
    m_feedback->setTextFormat(Qt::PlainText);
    m_feedback->setWordWrap(true);
    m_feedback->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_feedback->setFocusPolicy(Qt::NoFocus);
    m_check->setVisible(options.studyMode);
    m_feedback->hide();
    auto *choices = new QHBoxLayout;
    choices->addLayout(m_choices, 1);
    choices->addWidget(m_check, 0, Qt::AlignTop);

    auto makeButton = [this](const char *name, const QString &caption, void (ExamWindow::*handler)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    // Every question at a glance; a cell goes to its question.
    auto *goToLabel = new QLabel(QStringLiteral("&Go to"), this);
    goToLabel->setObjectName(QStringLiteral("lblGoTo"));
    m_overview = new QuestionOverview(m_session, this);
    goToLabel->setBuddy(m_overview);
    connect(m_overview, &QuestionOverview::questionChosen, this, &ExamWindow::goTo);
    auto *legend = new QLabel(QStringLiteral("Filled, with a tick: answered.   Flag: marked for review.   "
                                             "Thick frame: on screen."),
                              this);
    legend->setObjectName(QStringLiteral("lblGoToLegend"));
    legend->setTextFormat(Qt::PlainText);
    legend->setWordWrap(true);
    auto *overview = new QGridLayout;
    overview->addWidget(goToLabel, 0, 0, Qt::AlignTop);
    overview->addWidget(m_overview, 0, 1);
    overview->addWidget(legend, 1, 1);
    overview->setColumnStretch(1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(makeButton("cmdEndExam", QStringLiteral("&End Exam"), &ExamWindow::endExam));
    bottom->addWidget(makeButton("cmdPrevQ", QStringLiteral("&Previous Question"), &ExamWindow::previous));
    bottom->addWidget(makeButton("CmdNextQ", QStringLiteral("&Next Question"), &ExamWindow::next));
    bottom->addStretch();
    bottom->addWidget(makeButton("Command1", QStringLiteral("Show Answer Now !"), &ExamWindow::showAnswer));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(reviewRow);
    layout->addLayout(questionRow, 3);
    layout->addLayout(bestChoiceRow);
    layout->addLayout(choices, 4);
    layout->addWidget(m_feedback);
    layout->addLayout(overview);
    layout->addLayout(bottom);
    orderTabStops();
}

// Tab goes through the window as it reads, top to bottom and left to right,
// except at the bottom: Next first, End Exam last, out of the way of a
// candidate who tabs on after answering. Hidden controls are passed over.
void ExamWindow::orderTabStops()
{
    QList<QWidget *> order = {findChild<QWidget *>(QStringLiteral("Text1")),
                              m_markForReview,
                              m_pause,
                              m_returnToReview,
                              m_question,
                              m_exhibit};
    order << m_choices->tabStops() << m_check << m_overview;
    for (const char *name : {"CmdNextQ", "cmdPrevQ", "Command1", "cmdEndExam"})
        order << findChild<QWidget *>(QString::fromLatin1(name));
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The exam's first question on screen, its clock running.
bool ExamWindow::load()
{
    const QString described = examoptions::describeExam(m_session.options(), m_session.questionSet());
    setWindowTitle(described.isEmpty() ? QStringLiteral("Exam #%1").arg(m_session.exam())
                                       : QStringLiteral("Exam #%1 \u2014 %2").arg(m_session.exam()).arg(described));
    showQuestion();
    m_session.clock().start();
    if (m_session.startsPaused()) // an exam taken up again as it was left
        togglePause();
    return true;
}

// Pauses a running countdown, or runs a paused one again; nothing else stops.
void ExamWindow::togglePause()
{
    const bool paused = m_session.togglePause();
    m_pause->setText(paused ? QStringLiteral("Restart Timer") : QStringLiteral("Pause Timer"));
    m_pausedLine->setVisible(paused);
}

void ExamWindow::next()
{
    if (m_reviewing)
        step(1);
    else if (checkBeforeMove() && m_session.next())
        showQuestion();
}

void ExamWindow::previous()
{
    if (m_reviewing)
        step(-1);
    else if (checkBeforeMove() && m_session.previous())
        showQuestion();
}

// A jump from the overview writes the marks of the question left, as Next
// does. A question outside the set being reviewed ends the stepping through it.
void ExamWindow::goTo(int position)
{
    if (!checkBeforeMove() || !m_session.goTo(position))
        return;
    if (m_reviewing && !m_reviewing->moveTo(position))
        m_reviewing.reset();
    showReviewLine();
    showQuestion();
}

void ExamWindow::review(const ReviewSet &set)
{
    if (set.isEmpty())
        return;
    m_reviewing = set;
    goTo(set.current());
}

// Next and Previous within the set; nothing at its ends.
void ExamWindow::step(int by)
{
    ReviewSet stepped = *m_reviewing;
    if (!stepped.step(by) || !checkBeforeMove() || !m_session.goTo(stepped.current()))
        return;
    m_reviewing = stepped;
    showReviewLine();
    showQuestion();
}

void ExamWindow::showReviewLine()
{
    m_reviewLine->setVisible(m_reviewing.has_value());
    m_returnToReview->setVisible(m_reviewing.has_value());
    if (!m_reviewing)
        return;
    m_reviewLine->setText(m_reviewing->line());
    m_reviewLine->setAccessibleName(m_reviewing->line());
}

// In study mode a move checks an answered question it leaves, as Check does.
bool ExamWindow::checkBeforeMove()
{
    if (!m_session.options().studyMode || !m_session.isAnswered(m_session.position()))
        return true;
    if (const Result<void> checked = m_session.check(); !checked) {
        reportError(checked.error());
        return false;
    }
    return true;
}

// What the bound widgets do not show by themselves: the answer layout of the
// question type, its number, and the Exhibit button when it has an exhibit.
// The focus goes to the question, so a new question is read from its start.
void ExamWindow::showQuestion()
{
    const QuestionChoices choices = m_session.shownChoices();
    m_choices->showOrder(choices.order);
    m_choices->showLayoutOf(m_questionType->text());
    m_choices->setLocked(choices.checked);
    m_choices->showStruck(m_session.struckSlots());
    m_check->setEnabled(!choices.checked);
    showFeedback();
    const QString number = QString::number(m_session.questionNumber());
    m_questionNumber->setText(number);
    m_questionNumber->setAccessibleName(QStringLiteral("Question No. ") + number);
    m_exhibit->setVisible(m_session.exhibit().has_value());
    const QSignalBlocker quiet(m_markForReview);
    m_markForReview->setChecked(m_session.isMarkedForReview(m_session.position()));
    m_overview->showOnScreen(m_session.position());
    focusQuestion(m_question);
}

// Stored at once; a mark that cannot be stored is taken back off the screen.
void ExamWindow::markForReview(bool marked)
{
    if (const Result<void> stored = m_session.setMarkedForReview(marked); !stored) {
        const QSignalBlocker quiet(m_markForReview);
        m_markForReview->setChecked(!marked);
        reportError(stored.error());
    }
}

// Stored at once; the choices show what is stored.
void ExamWindow::strike(int slot, bool struck)
{
    if (const Result<void> stored = m_session.setStruck(slot, struck); !stored)
        reportError(stored.error());
    m_choices->showStruck(m_session.struckSlots());
}

// An unanswered question is not checked: there is nothing to lock.
void ExamWindow::checkAnswer()
{
    if (!m_session.isAnswered(m_session.position())) {
        m_platform.prompts.message(this, QStringLiteral("Choose an answer first, then press Check."),
                                   Prompts::Icon::Information);
        return;
    }
    if (const Result<void> checked = m_session.check(); !checked) {
        reportError(checked.error());
        return;
    }
    m_choices->setLocked(true);
    m_check->setEnabled(false);
    showFeedback();
    QAccessibleEvent alert(m_feedback, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// "Correct" or "Incorrect", the right answer by its place on screen, and the
// explanation, under the choices of a checked question; nothing on any other.
void ExamWindow::showFeedback()
{
    const QuestionChoices choices = m_session.shownChoices();
    // The key is read only for a checked question, so a move outside study mode reads nothing more.
    const Result<std::array<bool, 4>> key =
        choices.checked ? m_session.rightChoices() : Result<std::array<bool, 4>>(Failure{QString()});
    if (!key) {
        m_feedback->hide();
        m_feedback->clear();
        return;
    }
    DataSource &row = m_session.questions();
    bool right = true;
    QStringList answers;
    for (int n = 0; n < 4; ++n) {
        const int slot = choices.order[n];
        const bool marked = row.field(QStringLiteral("correctanswer%1").arg(slot)).toLongLong() != 0;
        right = right && marked == (*key)[slot - 1];
        if ((*key)[slot - 1]) {
            // The sentence ends once: a choice written as a sentence loses its own full stop.
            QString choice = row.field(QStringLiteral("answer%1").arg(slot)).toString().trimmed();
            if (choice.endsWith(QLatin1Char('.')))
                choice.chop(1);
            answers << QStringLiteral("choice %1, %2").arg(n + 1).arg(choice);
        }
    }
    QString text = right ? QStringLiteral("Correct.") : QStringLiteral("Incorrect.");
    text += QStringLiteral(" The right answer: %1.").arg(answers.join(QStringLiteral("; ")));
    if (const QString why = row.field(QStringLiteral("explanation")).toString(); !why.isEmpty())
        text += QStringLiteral("\n") + why;
    m_feedback->setText(text);
    m_feedback->setAccessibleName(text);
    appstyle::setColour(m_feedback, QPalette::WindowText, right ? QColor(0x00, 0x60, 0x00) : appstyle::kDarkRed);
    m_feedback->show();
    QAccessibleEvent changed(m_feedback, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// Says how much time is left without stopping the candidate: a line beside
// the clock, the clock in its warning look, and a word to assistive technology.
// A hidden clock shows again from the first warning on.
void ExamWindow::warnOfTime(qint64 secondsLeft)
{
    m_timeLeft->show();
    m_clock->show();
    const qint64 minutes = (secondsLeft + 59) / 60;
    const QString text =
        minutes == 1 ? QStringLiteral("1 minute left") : QStringLiteral("%1 minutes left").arg(minutes);
    m_timeWarning->setText(text);
    m_timeWarning->setAccessibleName(text);
    m_timeWarning->show();
    m_clock->setStyleSheet(QStringLiteral("QLabel { color: white; background: #800000; border: 3px solid black; }"));
    QAccessibleEvent changed(m_timeWarning, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(m_timeWarning, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ExamWindow::showExhibit()
{
    if (const std::optional<QString> file = m_session.exhibit())
        emit exhibitRequested(*file);
}

// Asks first while questions are unanswered or marked for review, or shows
// the review screen then; No keeps the exam as it was.
void ExamWindow::endExam()
{
    if (m_session.isFinished())
        return;
    const QString open = ReviewScreen::openQuestionsText(m_session);
    if (!open.isEmpty() && m_reviewScreenAtEnd) {
        emit reviewScreenRequested();
        return;
    }
    // No is the default: an Enter pressed on the way does not end the exam.
    if (!open.isEmpty()
        && m_platform.prompts.askYesNo(this, open, Prompts::Icon::Question, {}, Prompts::Answer::No)
               != Prompts::Answer::Yes)
        return;
    finishExam();
}

void ExamWindow::finishExam()
{
    if (m_session.isFinished() || !m_session.finish())
        return;
    emit examFinished();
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
    emit answerRequested(*shown);
}

void ExamWindow::reportError(const QString &message)
{
    if (m_session.isBankLost())
        return; // the road of the exam says so, once, and offers to save the answers
    m_platform.prompts.message(this, message, Prompts::Icon::Critical);
}

// Closing by the frame asks whether to end the exam, No the default as at
// End Exam; No keeps it running.
void ExamWindow::closeEvent(QCloseEvent *event)
{
    if (m_session.isFinished()) {
        event->accept();
        return;
    }
    event->ignore();
    // One question: what is still open, when anything is.
    QString question = ReviewScreen::openQuestionsText(m_session);
    if (question.isEmpty())
        question = QStringLiteral("Do you want to end the exam now?");
    if (m_platform.prompts.askYesNo(this, question, Prompts::Icon::Question, {}, Prompts::Answer::No)
        == Prompts::Answer::Yes)
        finishExam();
}
