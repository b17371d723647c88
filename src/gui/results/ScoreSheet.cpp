#include "gui/results/ScoreSheet.h"

#include "core/exam/ExamOptions.h"
#include "core/exam/ExamRules.h"
#include "core/exam/ExamSession.h"
#include "core/exam/Scoring.h"
#include "core/exam/TickClock.h"
#include "core/platform/Clock.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/DateTexts.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Printer.h"
#include "gui/platform/Prompts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kExamTitle[] = "Varnex(318-740) Practice Exam";

// Every label of the sheet is a bordered grey box; a label that shows a value
// says what the value is to a screen reader.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QString &description = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText); // the candidate's name is shown as typed
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(3);
    appstyle::setColour(label, QPalette::Window, appstyle::kLightGrey);
    if (!description.isEmpty())
        label->setAccessibleDescription(description);
    return label;
}

void paintDarkRed(QLabel *label)
{
    appstyle::setColour(label, QPalette::WindowText, appstyle::kDarkRed);
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(120);
    return button;
}

} // namespace

ScoreSheet::ScoreSheet(ExamSession &session, Platform &platform)
    : m_session(session)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Score Sheet"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kFormGrey);
    appstyle::maximize(this);
    buildControls();
}

// Rows from top to bottom: heading; name; date and time; exam title; pass mark
// and score; questions right and time used; verdict; options; the scores by
// objective; Print, Save as PDF and View Answers; Exit.
void ScoreSheet::buildControls()
{
    auto *panel = new QWidget(this);
    panel->setMaximumWidth(720);
    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    QLabel *heading = addLabel(panel, "lblScoreReport", QStringLiteral("Examination Score Report"));
    QFont headingFont = appstyle::formFont(true);
    headingFont.setUnderline(true);
    headingFont.setPointSizeF(14);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 0, 1, 4);

    grid->addWidget(addLabel(panel, "lblname", QStringLiteral("Name")), 1, 0);
    m_candidateName = addLabel(panel, "lblCandName", QStringLiteral("CandidateName"), QStringLiteral("Candidate name"));
    grid->addWidget(m_candidateName, 1, 1, 1, 3);

    grid->addWidget(addLabel(panel, "lblDate", QStringLiteral("Date")), 2, 0);
    m_examDate = addLabel(panel, "lblExamDate", QStringLiteral("ExamDate"), QStringLiteral("Exam date"));
    grid->addWidget(m_examDate, 2, 1);
    m_examTime = addLabel(panel, "lblExamTime", QStringLiteral("ExamTime"), QStringLiteral("Exam time"));
    grid->addWidget(m_examTime, 2, 2, 1, 2);

    grid->addWidget(addLabel(panel, "lblExamination", QStringLiteral("Examination:")), 3, 0);
    m_examTitle = addLabel(panel, "lblExamTitle", QString(), QStringLiteral("Exam title"));
    grid->addWidget(m_examTitle, 3, 1, 1, 3);

    grid->addWidget(addLabel(panel, "lblPassingScore", QStringLiteral("Pass Score:")), 4, 0);
    m_passScore = addLabel(panel, "lblPassScore", QStringLiteral("PassScore"), QStringLiteral("Pass score"));
    paintDarkRed(m_passScore);
    grid->addWidget(m_passScore, 4, 1);
    grid->addWidget(addLabel(panel, "lblYourScore", QStringLiteral("Your Score:")), 4, 2);
    m_scoreObtained =
        addLabel(panel, "lblScoreObtained", QStringLiteral("ScoreObtained"), QStringLiteral("Your score"));
    paintDarkRed(m_scoreObtained);
    grid->addWidget(m_scoreObtained, 4, 3);

    m_rightCount = addLabel(panel, "lblRightCount", QString(), QStringLiteral("Questions right"));
    grid->addWidget(m_rightCount, 5, 0, 1, 2);
    m_timeUsed = addLabel(panel, "lblTimeUsed", QString(), QStringLiteral("Time used"));
    grid->addWidget(m_timeUsed, 5, 2, 1, 2);

    m_verdict = addLabel(panel, "Label1", QStringLiteral("Label1"), QStringLiteral("Verdict"));
    QFont verdictFont = appstyle::formFont(true);
    verdictFont.setPointSizeF(12);
    m_verdict->setFont(verdictFont);
    m_verdict->setAlignment(Qt::AlignCenter);
    paintDarkRed(m_verdict);
    grid->addWidget(m_verdict, 6, 0, 1, 4);

    // How the exam was taken, when not as the fixed exam; a study-mode sheet says so first.
    m_options = addLabel(panel, "lblExamOptions", QString(), QStringLiteral("How the exam was taken"));
    m_options->setWordWrap(true);
    m_options->setAlignment(Qt::AlignCenter);
    m_options->hide();
    grid->addWidget(m_options, 7, 0, 1, 4);

    m_objectives = new QWidget(panel);
    m_objectives->setObjectName(QStringLiteral("objectiveScores"));
    m_objectives->hide();
    grid->addWidget(m_objectives, 8, 0, 1, 4);

    auto *printRow = new QHBoxLayout;
    QPushButton *printButton = addButton(panel, "cmdPrint", QStringLiteral("&Print"));
    QPushButton *pdfButton = addButton(panel, "cmdSavePdf", QStringLiteral("Save as P&DF..."));
    pdfButton->setFocusPolicy(Qt::NoFocus); // Tab keeps its way through the sheet; Alt+D reaches it
    QPushButton *answersButton = addButton(panel, "CmdAnswers", QStringLiteral("&View Answers"));
    printRow->addStretch();
    printRow->addWidget(printButton);
    printRow->addSpacing(24);
    printRow->addWidget(pdfButton);
    printRow->addSpacing(24);
    printRow->addWidget(answersButton);
    printRow->addStretch();
    grid->addLayout(printRow, 9, 0, 1, 4);

    QPushButton *exitButton = addButton(panel, "CmdExit", QStringLiteral("&Exit "));
    grid->addWidget(exitButton, 10, 0, 1, 4, Qt::AlignHCenter);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The sheet stands centred, a little above the middle of the screen.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(panel, 6);
    centred->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->addStretch(1);
    page->addLayout(centred);
    page->addStretch(2);

    connect(printButton, &QPushButton::clicked, this, &ScoreSheet::print);
    connect(pdfButton, &QPushButton::clicked, this, &ScoreSheet::saveAsPdf);
    connect(answersButton, &QPushButton::clicked, this, &ScoreSheet::viewAnswers);
    connect(exitButton, &QPushButton::clicked, this, &ScoreSheet::exitToMain);

    // The sheet opens on View Answers: a stray Space or Enter there only
    // shows the wrong answers, from where Score Report comes back. Print
    // would print and Exit would clear the marks.
    answersButton->setFocus();
}

// Runs once, when the exam ends: the moment shown is that of the end.
// Returning from a wrong-answer window shows these texts again.
bool ScoreSheet::load()
{
    // The result goes into the history once, with the right or wrong of each question.
    const QDateTime ended = m_platform.clock.now();
    const Result<RecordedResult> recorded = m_session.recordResult(ended);
    const std::optional<scoring::ExamResult> result =
        recorded ? std::optional(recorded->result) : std::optional<scoring::ExamResult>();
    if (!recorded)
        m_platform.prompts.message(this, recorded.error(), Prompts::Icon::Critical);
    else if (!recorded->notStored.isEmpty() && !m_session.isBankLost()) // a lost bank is told by the road
        m_platform.prompts.message(
            this, QStringLiteral("The result could not be kept in your history. %1").arg(recorded->notStored),
            Prompts::Icon::Warning);
    else if (!recorded->notScheduled.isEmpty() && !m_session.isBankLost())
        m_platform.prompts.message(this,
                                   QStringLiteral("The result is kept in your history, but its answers could not be "
                                                  "added to your study schedule. %1")
                                       .arg(recorded->notScheduled),
                                   Prompts::Icon::Warning);
    m_scoreObtained->setText(result ? scoring::pointsText(result->score) : QString());

    m_candidateName->setText(m_session.candidateName());
    m_examDate->setText(examDateText(ended.date()));
    m_examTime->setText(timeOfDayText(ended.time()));

    m_examTitle->setText(QString::fromLatin1(kExamTitle));
    m_passScore->setText(scoring::pointsText(kPassScore));

    // With no count there is no score to judge; the message said why.
    m_verdict->setText(result ? result->verdict : QString());
    if (result)
        m_rightCount->setText(QStringLiteral("%1 of %2 right")
                                  .arg(m_session.scoredQuestions() - result->wrongAnswers)
                                  .arg(m_session.scoredQuestions()));
    m_timeUsed->setText(QStringLiteral("Time used: %1").arg(TickClock::format(m_session.secondsUsed())));
    if (recorded)
        showObjectiveScores(recorded->objectives);

    const ExamOptions &options = m_session.options();
    if (const QString differing = examoptions::differences(options); !differing.isEmpty()) {
        m_options->setText(options.studyMode ? QStringLiteral("Study mode (practice): ") + differing : differing);
        m_options->show();
    }
    if (options.studyMode)
        setWindowTitle(QStringLiteral("Score Sheet \u2014 Study mode"));
    return true;
}

// The table under the score, weakest first; none without objectives. A
// table that cannot be read is left out: the score above stands.
void ScoreSheet::showObjectiveScores(const QList<scoring::ObjectiveScore> &scores)
{
    if (scores.isEmpty())
        return;
    auto *table = new QGridLayout(m_objectives);
    table->setContentsMargins(0, 0, 0, 0);
    table->setHorizontalSpacing(8);
    const QStringList headings{QStringLiteral("Objective"), QStringLiteral("Questions"), QStringLiteral("Right"),
                               QStringLiteral("Score")};
    for (int column = 0; column < headings.size(); ++column)
        table->addWidget(addLabel(m_objectives, "lblObjectiveHeading", headings[column]), 0, column);
    for (int row = 0; row < scores.size(); ++row) {
        const scoring::ObjectiveScore &score = scores.at(row);
        const QStringList cells{score.objective, QString::number(score.questions), QString::number(score.right),
                                scoring::pointsText(score.score)};
        for (int column = 0; column < cells.size(); ++column)
            table->addWidget(addLabel(m_objectives, "lblObjectiveScore", cells[column]), row + 1, column);
    }
    table->setColumnStretch(0, 1);
    m_objectives->show();
}

void ScoreSheet::print()
{
    QString error;
    if (!m_platform.printer.printWindow(*this, error))
        m_platform.prompts.message(this, QStringLiteral("The score sheet was not printed. %1").arg(error),
                                   Prompts::Icon::Warning);
}

void ScoreSheet::saveAsPdf()
{
    saveWindowAsPdf(*this, m_platform.prompts, QStringLiteral("The score sheet was not saved."));
}

void ScoreSheet::viewAnswers()
{
    emit wrongAnswersRequested();
}

// When the marks cannot be cleared the sheet stays, so Exit can be tried again.
void ScoreSheet::exitToMain()
{
    emit exitRequested();
}

void ScoreSheet::closeEvent(QCloseEvent *event)
{
    event->ignore(); // Exit hides the sheet itself, or keeps it when it fails
    exitToMain();
}
