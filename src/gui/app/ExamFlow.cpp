#include "gui/app/ExamFlow.h"

#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/RandomDraw.h"
#include "core/exam/ExamProgress.h"
#include "core/exam/ExamRules.h"
#include "core/exam/ExamSession.h"
#include "core/exam/ExamShape.h"
#include "core/exam/History.h"
#include "core/exam/StudySchedule.h"
#include "core/platform/Clock.h"
#include "core/platform/UserSettings.h"
#include "gui/exam/ExamWindow.h"
#include "gui/exam/ExhibitViewer.h"
#include "gui/exam/ReviewScreen.h"
#include "gui/exam/ShowAnswerWindow.h"
#include "gui/kit/DateTexts.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"
#include "gui/results/ProgressWindow.h"
#include "gui/results/ScoreSheet.h"
#include "gui/results/WrongAnswerWindow.h"

#include <QRandomGenerator>
#include <QWidget>

ExamFlow::ExamFlow(Database &database, Platform &platform, WindowDirectory &windows, const UserSettings &settings,
                   TextSize &textSize)
    : m_database(database)
    , m_platform(platform)
    , m_windows(windows)
    , m_settings(settings)
    , m_textSize(textSize)
{
}

ExamFlow::~ExamFlow() = default;

void ExamFlow::chooseExam(int exam)
{
    if (offerUnfinishedExam(exam))
        return;
    if (const std::optional<QString> name = askCandidateName(m_windows.find(WindowId::Main)))
        beginExam(exam, *name);
}

void ExamFlow::beginExam(int exam, const QString &candidateName)
{
    begin(PendingStart{exam, candidateName});
}

void ExamFlow::begin(PendingStart start)
{
    m_pending = std::move(start);
    m_windows.show(WindowId::TestInformation);
}

void ExamFlow::showStartNotice()
{
    showInstead(m_windows, WindowId::StartNotice, WindowId::TestInformation);
}

void ExamFlow::abandonStart()
{
    m_windows.close(WindowId::TestInformation);
}

void ExamFlow::cancelStart()
{
    m_windows.hide(WindowId::StartNotice);
    m_windows.show(WindowId::Main);
}

// The questions are drawn before any exam window exists, so a draw that
// fails leaves nothing of the exam behind: the message, then the main window.
void ExamFlow::startExam()
{
    if (!m_pending)
        return;
    QWidget *notice = m_windows.find(WindowId::StartNotice);
    // Taken before the draw, which replaces the one draw all exams share.
    if (Result<std::unique_ptr<ExamLock>> lock = ExamLock::takeForDraw(m_database, m_pending->exam); lock) {
        const ExamOptions options = startOptions();
        auto session = std::make_unique<ExamSession>(m_database, m_pending->exam, m_pending->candidateName,
                                                     m_platform.clock.now(), options);
        QRandomGenerator random = QRandomGenerator::securelySeeded();
        const Result<ExamSession::Start> started =
            m_pending->givenIds
                ? session->startOn(*m_pending->givenIds, options.secondsPerQuestion(), m_pending->givenSet)
                : session->start(random);
        if (started && *started == ExamSession::Start::Started && runExam(std::move(session), std::move(*lock)))
            return;
        if (!started)
            m_platform.prompts.message(notice, started.error(), Prompts::Icon::Critical);
        else if (*started == ExamSession::Start::TooFewQuestions)
            m_platform.prompts.message(notice, QString::fromLatin1(kDrawTooFewMessage), Prompts::Icon::None);
    } else {
        m_platform.prompts.message(notice, lock.error(), Prompts::Icon::Warning);
    }
    m_windows.hide(WindowId::StartNotice);
    m_windows.close(WindowId::TestInformation);
    m_windows.show(WindowId::Main);
}

bool ExamFlow::runExam(std::unique_ptr<ExamSession> session, std::unique_ptr<ExamLock> lock)
{
    endSession();
    m_session = std::move(session);
    m_lock = std::move(lock);
    m_pending.reset();
    ExamSession &running = *m_session;
    // Queued: the window whose move found it finishes that move first.
    connect(&running, &ExamSession::bankLost, this, &ExamFlow::endLostExam, Qt::QueuedConnection);
    const bool shown = m_windows.showNew(WindowId::Exam, [&] {
        auto *window = new ExamWindow(running, m_platform, m_textSize);
        connect(window, &ExamWindow::answerRequested, this, &ExamFlow::showAnswer);
        connect(window, &ExamWindow::exhibitRequested, this,
                [this](const QString &file) { showExhibit(file, WindowId::Exam, WindowId::Exam); });
        connect(window, &ExamWindow::examFinished, this, &ExamFlow::showScoreSheet);
        connect(window, &ExamWindow::reviewScreenRequested, this, &ExamFlow::showReviewScreen);
        window->setReviewScreenAtEnd(m_settings.reviewScreen());
        return window;
    });
    if (!shown) {
        endSession();
        return false;
    }
    // The windows before the exam are made again for the next one: hidden,
    // they would hold their pictures on screen for the whole exam and after.
    m_windows.discard(WindowId::TestInformation);
    m_windows.hide(WindowId::Main);
    m_windows.discard(WindowId::StartNotice);
    return true;
}

// Made afresh each time, with the states as they are now. The exam window
// carries on with the set, or ends the exam: the time-out ends it from here too.
void ExamFlow::showReviewScreen()
{
    auto *exam = qobject_cast<ExamWindow *>(m_windows.find(WindowId::Exam));
    if (!m_session || !exam)
        return;
    const bool shown = m_windows.showNew(WindowId::ReviewScreen, [&] {
        auto *screen = new ReviewScreen(*m_session, m_platform, m_textSize);
        connect(screen, &ReviewScreen::reviewRequested, this, [this, exam](const ReviewSet &set) {
            exam->review(set);
            showInstead(m_windows, WindowId::Exam, WindowId::ReviewScreen);
        });
        connect(screen, &ReviewScreen::endRequested, exam, &ExamWindow::finishExam);
        connect(screen, &ReviewScreen::returnRequested, this,
                [this] { showInstead(m_windows, WindowId::Exam, WindowId::ReviewScreen); });
        return screen;
    });
    if (shown)
        m_windows.hide(WindowId::Exam);
}

// Every request builds the window afresh: one left hidden behind the exhibit
// viewer holds an older question.
void ExamFlow::showAnswer(qint64 questionId)
{
    if (!m_session)
        return;
    const int exam = m_session->exam();
    const bool shown = m_windows.showNew(WindowId::ShowAnswer, [&] {
        auto *window = new ShowAnswerWindow(questionId, exam, m_database, m_platform, m_textSize);
        // The exhibit's Return goes on to the exam window.
        connect(window, &ShowAnswerWindow::exhibitRequested, this,
                [this](const QString &file) { showExhibit(file, WindowId::ShowAnswer, WindowId::Exam); });
        connect(window, &ShowAnswerWindow::returnRequested, this, &ExamFlow::returnFromAnswer);
        return window;
    });
    if (shown)
        m_windows.hide(WindowId::Exam);
}

// The exam window comes back first, so the screen is never bare. Only an
// existing one: a new exam window would need a new exam.
void ExamFlow::returnFromAnswer()
{
    m_windows.show(m_windows.find(WindowId::Exam) ? WindowId::Exam : WindowId::Main);
    m_windows.discard(WindowId::ShowAnswer);
}

// A picture that cannot be shown is named in a message, and the caller stays.
void ExamFlow::showExhibit(const QString &file, WindowId caller, WindowId returnTo)
{
    const bool shown = m_windows.showNew(WindowId::ExhibitViewer, [&] {
        auto *viewer = new ExhibitViewer(file, m_platform);
        connect(viewer, &ExhibitViewer::returnRequested, this, [this, returnTo] { returnFromExhibit(returnTo); });
        return viewer;
    });
    if (shown)
        m_windows.hide(caller);
}

void ExamFlow::returnFromExhibit(WindowId returnTo)
{
    m_windows.show(m_windows.find(returnTo) ? returnTo : WindowId::Main);
    m_windows.discard(WindowId::ExhibitViewer);
}

namespace {

// The Progress window lists this many of the questions answered wrongly most often.
constexpr int kMostWrongQuestions = 100;

// "52:10": minutes and seconds.
QString minutesLeftText(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A name as a sentence shows it: isolated (FIRST STRONG ISOLATE ... POP
// DIRECTIONAL ISOLATE), so right-to-left letters or direction marks in it
// cannot reorder the words around it.
QString isolatedName(const QString &name)
{
    return QChar(0x2068) + name + QChar(0x2069);
}

} // namespace

bool ExamFlow::offerUnfinishedExam(std::optional<int> exam)
{
    if (m_session)
        return false;
    const Result<std::optional<UnfinishedExam>> found = progress::findUnfinished(m_database);
    if (!found || !found->has_value() || (exam && (*found)->exam != *exam))
        return false; // a bank that cannot be read says so when a window needs it
    const UnfinishedExam &unfinished = **found;
    // An exam started before there were options is the fixed one.
    const Result<std::optional<ExamShape>> stored = examshape::find(m_database, unfinished.exam);
    const ExamShape shape = stored && stored->has_value() ? **stored : ExamShape{};
    QWidget *main = m_windows.find(WindowId::Main);
    // Held from here: a copy of the program running this exam holds it, and
    // then the exam is no unfinished one.
    Result<std::unique_ptr<ExamLock>> lock = ExamLock::take(m_database, unfinished.exam);
    if (!lock) {
        if (exam)
            m_platform.prompts.message(main, lock.error(), Prompts::Icon::Warning);
        return exam.has_value();
    }
    // One substitution for all values, so a "%6" in the name stays a "%6".
    const QString described = examoptions::describeExam(shape.options, shape.set);
    const QString question =
        QStringLiteral("An unfinished Varnex Exam #%1 of %2, started on %3 at %4, with %5 of %6 questions answered "
                       "and %7, was found. Do you want to continue it?")
            .arg(described.isEmpty() ? QString::number(unfinished.exam)
                                     : QStringLiteral("%1 \u2014 %2 \u2014").arg(unfinished.exam).arg(described),
                 isolatedName(unfinished.candidate), examDateText(unfinished.started.date()),
                 timeOfDayText(unfinished.started.time()), QString::number(unfinished.answered),
                 QString::number(unfinished.questions),
                 shape.options.untimed ? QStringLiteral("no time limit")
                                       : minutesLeftText(unfinished.secondsLeft) + QStringLiteral(" left"));
    const Prompts::Answer answer = m_platform.prompts.askYesNo(main, question, Prompts::Icon::Question);
    if (answer == Prompts::Answer::Interrupted)
        return false; // the program is ending: the exam stays as it was
    if (answer == Prompts::Answer::Yes) {
        auto session = std::make_unique<ExamSession>(m_database, unfinished.exam, unfinished.candidate,
                                                     unfinished.started, shape.options);
        if (const Result<void> resumed = session->resume(unfinished, shape.set); !resumed) {
            m_platform.prompts.message(main, resumed.error(), Prompts::Icon::Critical);
            return false;
        }
        return runExam(std::move(session), std::move(*lock));
    }
    if (const Result<void> discarded = progress::discardUnfinished(m_database, unfinished.exam); !discarded) {
        m_platform.prompts.message(main, discarded.error(), Prompts::Icon::Critical);
        return false;
    }
    m_platform.prompts.message(main,
                               QStringLiteral("The unfinished Varnex Exam #%1 of %2 was discarded; its answers "
                                              "are cleared.")
                                   .arg(QString::number(unfinished.exam), isolatedName(unfinished.candidate)),
                               Prompts::Icon::Information);
    return false;
}

// At a time-out the answer or an exhibit may be on screen: nothing of the
// finished exam lingers.
void ExamFlow::showScoreSheet()
{
    if (!m_session)
        return;
    m_windows.discard(WindowId::ShowAnswer);
    m_windows.discard(WindowId::ExhibitViewer);
    m_windows.discard(WindowId::ReviewScreen);
    ExamSession &ended = *m_session;
    const bool shown = m_windows.showNew(WindowId::ScoreSheet, [&] {
        auto *sheet = new ScoreSheet(ended, m_platform);
        connect(sheet, &ScoreSheet::wrongAnswersRequested, this, &ExamFlow::viewWrongAnswers);
        connect(sheet, &ScoreSheet::exitRequested, this, &ExamFlow::exitExam);
        return sheet;
    });
    if (!shown)
        m_windows.show(WindowId::Main);
    m_windows.close(WindowId::Exam);
    emit scoreSheetShown();
}

// The wrong-answer window is made at the first View Answers and keeps its
// question when the candidate goes back to the sheet and returns.
void ExamFlow::viewWrongAnswers()
{
    if (!m_session)
        return;
    const WindowId id = wrongAnswerWindowId(m_session->exam());
    if (m_windows.find(id)) {
        showInstead(m_windows, id, WindowId::ScoreSheet);
        return;
    }
    ExamSession &ended = *m_session;
    const WrongAnswerDesign &design = wrongAnswerDesigns()[ended.exam() - 1];
    const bool shown = m_windows.showNew(id, [&] {
        auto *window = new WrongAnswerWindow(design, ended, m_database, m_platform, m_textSize);
        connect(window, &WrongAnswerWindow::exhibitRequested, this,
                [this, id](const QString &file) { showExhibit(file, id, id); });
        connect(window, &WrongAnswerWindow::scoreReportRequested, this, &ExamFlow::backToScoreSheet);
        return window;
    });
    if (shown)
        m_windows.hide(WindowId::ScoreSheet);
}

void ExamFlow::backToScoreSheet()
{
    if (m_session)
        showInstead(m_windows, WindowId::ScoreSheet, wrongAnswerWindowId(m_session->exam()));
}

bool ExamFlow::exitExam()
{
    if (m_session) {
        if (const Result<void> cleared = m_session->clearMarks(); !cleared) {
            if (m_session->isBankLost())
                return false; // endLostExam says why and ends the exam
            m_platform.prompts.message(m_windows.find(WindowId::ScoreSheet),
                                       cleared.error()
                                           + QStringLiteral("\n\nThe score sheet stays open; press Exit to try again."),
                                       Prompts::Icon::Critical);
            return false;
        }
    }
    discardExamWindows();
    endSession();
    m_windows.show(WindowId::Main);
    return true;
}

// Nothing more can be stored in the bank, so the exam ends here; it can go
// on from the saved file, put in the bank's place.
void ExamFlow::endLostExam(const QString &why)
{
    if (!m_session || !m_session->isBankLost())
        return;
    ExamSession &lost = *m_session;
    QWidget *shown =
        m_windows.find(WindowId::Exam) ? m_windows.find(WindowId::Exam) : m_windows.find(WindowId::ScoreSheet);
    const QString copy = m_database.savedCopyName(m_platform.clock.now());
    const QString question =
        why
        + QStringLiteral(" Nothing more is written to it, and Varnex Exam #%1 ends here. Save this "
                         "exam's answers to a new bank file %2 in the same folder?")
              .arg(QString::number(lost.exam()), copy);
    if (m_platform.prompts.askYesNo(shown, question, Prompts::Icon::Warning) == Prompts::Answer::Yes) {
        if (const Result<void> saved = lost.saveTo(copy); !saved)
            m_platform.prompts.message(shown, saved.error(), Prompts::Icon::Critical);
        else
            m_platform.prompts.message(shown,
                                       QStringLiteral("This exam's answers were saved in %1. Put that file in the "
                                                      "place of %2 to take the exam up again.")
                                           .arg(copy, m_database.fileName()),
                                       Prompts::Icon::Information);
    }
    discardExamWindows();
    endSession();
    m_windows.show(WindowId::Main);
}

void ExamFlow::discardExamWindows()
{
    for (const WindowId id :
         {WindowId::Exam, WindowId::ShowAnswer, WindowId::ScoreSheet, WindowId::WrongAnswers1, WindowId::WrongAnswers2,
          WindowId::WrongAnswers3, WindowId::ExhibitViewer, WindowId::ReviewScreen})
        m_windows.discard(id); // deleted later, so the sheet may discard itself here
}

void ExamFlow::reviewExam(int exam)
{
    m_pending.reset(); // a start notice still on screen no longer starts an exam
    if (m_windows.show(reviewWindowId(exam)))
        m_windows.hide(WindowId::Main);
}

void ExamFlow::endReview(int exam)
{
    showInstead(m_windows, WindowId::Main, reviewWindowId(exam));
}

// Made afresh at every showing: the attempts it shows are read now.
void ExamFlow::showProgress()
{
    m_pending.reset(); // as with a review, a start notice still on screen no longer starts an exam
    const Result<QList<Attempt>> attempts = history::readAttempts(m_database);
    if (!attempts) {
        m_platform.prompts.message(m_windows.find(WindowId::Main), attempts.error(), Prompts::Icon::Critical);
        return;
    }
    // Without attempts the window says so and lists nothing.
    const Result<QList<QuestionRecord>> wrong = attempts->isEmpty()
                                                    ? Result<QList<QuestionRecord>>(QList<QuestionRecord>())
                                                    : history::wrongQuestions(m_database, kMostWrongQuestions);
    if (!wrong) {
        m_platform.prompts.message(m_windows.find(WindowId::Main), wrong.error(), Prompts::Icon::Critical);
        return;
    }
    const bool shown = m_windows.showNew(WindowId::Progress, [&] {
        auto *window = new ProgressWindow(*attempts, *wrong);
        connect(window, &ProgressWindow::practiseRequested, this, &ExamFlow::practiseMissedQuestions);
        connect(window, &ProgressWindow::studyDueRequested, this, &ExamFlow::studyDueQuestions);
        connect(window, &ProgressWindow::returnRequested, this, &ExamFlow::endProgress);
        addStudySections(*window, *attempts);
        return window;
    });
    if (shown)
        m_windows.hide(WindowId::Main);
}

// What cannot be read is left out: the history above it stands.
void ExamFlow::addStudySections(ProgressWindow &window, const QList<Attempt> &newestFirst)
{
    if (newestFirst.isEmpty())
        return;
    const QString &candidate = newestFirst.constFirst().candidate;
    const QDateTime today = study::endOfDay(m_platform.clock.now());
    QList<ProgressWindow::ExamDue> due;
    for (const int exam : bank::kExamNumbers) {
        if (const Result<int> count = study::dueCount(m_database, candidate, exam, today); count && *count > 0)
            due.append({exam, *count});
    }
    window.showDueQuestions(candidate, due);
    if (const Result<QList<ExamObjectiveTrends>> trends = history::objectiveTrends(m_database, newestFirst, candidate))
        window.showObjectiveTrends(candidate, *trends);
}

void ExamFlow::endProgress()
{
    m_windows.show(WindowId::Main);
    m_windows.discard(WindowId::Progress);
}

bool ExamFlow::practiseMissedQuestions(int exam)
{
    const Result<QList<qint64>> missed = history::missedQuestions(m_database, exam, m_settings.examOptions().questions);
    if (!haveQuestions(missed, QStringLiteral("There are no missed questions to practise in Varnex Exam #%1: "
                                              "none of its questions was answered wrongly in its stored attempts.")
                                   .arg(exam)))
        return false;
    const std::optional<QString> name = askCandidateName(m_windows.find(WindowId::Progress));
    if (!name)
        return false;
    endProgress();
    begin(PendingStart{exam, *name, *missed, QuestionSet::Missed});
    return true;
}

// Whether the history gave questions for an exam on them; if not, says why.
bool ExamFlow::haveQuestions(const Result<QList<qint64>> &ids, const QString &none)
{
    QWidget *progress = m_windows.find(WindowId::Progress);
    if (!ids) {
        m_platform.prompts.message(progress, ids.error(), Prompts::Icon::Critical);
        return false;
    }
    if (ids->isEmpty()) {
        m_platform.prompts.message(progress, none, Prompts::Icon::Information);
        return false;
    }
    return true;
}

bool ExamFlow::studyDueQuestions(int exam, const QString &candidate)
{
    const Result<QList<qint64>> due =
        study::dueQuestions(m_database, candidate, exam, study::endOfDay(m_platform.clock.now()), kExamQuestions);
    if (!haveQuestions(due, QStringLiteral("No questions of Varnex Exam #%1 are due today for %2.")
                                .arg(QString::number(exam), candidate)))
        return false;
    ExamOptions options = m_settings.examOptions();
    options.questions = int(due->size());
    options.untimed = true;
    options.studyMode = true;
    endProgress();
    begin(PendingStart{exam, candidate, *due, QuestionSet::Due, options});
    return true;
}

// A name of blanks only is asked for again: the score sheet, the history and
// the offer of an unfinished exam show it. Cancel abandons the start.
std::optional<QString> ExamFlow::askCandidateName(QWidget *parent)
{
    for (;;) {
        const std::optional<QString> name = m_platform.prompts.input(parent, QStringLiteral("Please Type your Name"),
                                                                     QStringLiteral("Type_Name"), m_suggestedName);
        if (!name || !name->trimmed().isEmpty())
            return name;
        m_platform.prompts.message(parent,
                                   QStringLiteral("Please type your name: the score sheet and the history of "
                                                  "attempts show it."),
                                   Prompts::Icon::Information);
    }
}

ExamOptions ExamFlow::startOptions() const
{
    return m_pending && m_pending->options ? *m_pending->options : m_settings.examOptions();
}

StartNotice::ExamSize ExamFlow::pendingExamSize() const
{
    const ExamOptions options = startOptions();
    if (m_pending && m_pending->givenIds) {
        const int questions = int(m_pending->givenIds->size());
        return {questions, options.withExtraTime(qint64(questions) * options.secondsPerQuestion()), options.untimed,
                true};
    }
    return {options.questions, options.examSeconds(), options.untimed, !options.isDefault()};
}

// The windows of the exam are deleted later: the session they were given
// stays until the next one ends, or the program does.
void ExamFlow::endSession()
{
    if (m_session)
        m_ended = std::move(m_session);
    m_lock.reset();
}
