/*
 * Runs one exam in a bank. It draws questions, or opens a stored draw again, and shows them
 * through an updatable DataSource whose ticks are written back to the exam's answer sheet. It
 * keeps per-question state (answered, marked for review, struck choices, shown choice order), a
 * TickClock, and a progress row stored every kProgressSeconds and at each move. The session is
 * built, then start, startOn or resume opens it; moves follow; recordResult and finish end it.
 * Every write passes through noticed, which stops the exam once if the bank file is lost.
 */
#include "core/exam/ExamSession.h"

#include "core/db/DataSource.h"
#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/Objectives.h"
#include "core/db/RandomDraw.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"
#include "core/exam/ExamRules.h"
#include "core/exam/History.h"
#include "core/exam/QuestionRules.h"
#include "core/exam/StudySchedule.h"
#include "core/exam/TickClock.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

// An untimed exam's clock counts up; its progress counts down from a day, the
// longest an attempt may take, so it is taken up again as a timed one is. An
// untimed exam left open longer keeps a second in its progress row, so it is
// still offered again, and records a day as its time.
constexpr qint64 kUntimedSeconds = 24 * 60 * 60;

} // namespace

// The clock counts down from the options' time limit, extra time included. An untimed exam counts
// up from zero against a total of one day.
ExamSession::ExamSession(Database &database, int exam, QString candidateName, QDateTime startedAt,
                         const ExamOptions &options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_exam(exam)
    , m_candidateName(std::move(candidateName))
    , m_startedAt(std::move(startedAt))
    , m_questions(new DataSource(database, DataSource::Mode::Updatable, this))
    , m_clock(options.untimed ? new TickClock(TickClock::Kind::Elapsed, kUntimedSeconds, this)
                              : new TickClock(TickClock::Kind::Countdown, options.examSeconds(), this))
    , m_options(options)
{
    const QString sheet = bank::answerSheetTable(exam);
    // Ticks on screen are written back to the four correctanswer columns of the answer sheet row
    // whose ID matches.
    m_questions->setWriteBack({sheet,
                               sheet + QStringLiteral(".ID"),
                               {QStringLiteral("correctanswer1"), QStringLiteral("correctanswer2"),
                                QStringLiteral("correctanswer3"), QStringLiteral("correctanswer4")}});
    connect(m_questions, &DataSource::fieldChanged, this, &ExamSession::updateAnswered);
    if (!options.untimed)
        connect(m_clock, &TickClock::ticked, this, &ExamSession::checkTimeWarning);
    // Elapsed seconds 15, 30, 45 and so on store the progress.
    connect(m_clock, &TickClock::ticked, this, [this] {
        if (m_clock->elapsedSeconds() % kProgressSeconds == 0)
            (void)storeProgress(); // a move or the next store writes it again
    });
}

ExamSession::~ExamSession() = default;

Result<ExamSession::Start> ExamSession::start(QRandomGenerator &random)
{
    // A draw with too few questions returns TooFewQuestions before anything is written to the
    // bank.
    Result<DrawnQuestions> draw = drawRandomQuestions(m_database, m_exam, m_options.questions, random);
    if (!draw)
        return Failure{draw.error()};
    if (draw->tooFew)
        return Start::TooFewQuestions;
    m_drawnIds = draw->ids;
    m_scoredQuestions = int(m_drawnIds.size());
    // The shape (options and question set) is stored before the questions open, and the progress
    // last, so a stored progress always has a draw and a shape behind it.
    if (Result<void> begun = beginShape(); !begun)
        return Failure{begun.error()};
    if (Result<void> opened = openQuestions(); !opened)
        return Failure{opened.error()};
    if (Result<void> stored = storeProgress(); !stored)
        return Failure{stored.error()};
    return Start::Started;
}

Result<ExamSession::Start> ExamSession::startOn(const QList<qint64> &ids, qint64 secondsPerQuestion, QuestionSet set)
{
    Result<DrawnQuestions> draw = drawGivenQuestions(m_database, m_exam, ids);
    if (!draw)
        return Failure{draw.error()};
    if (draw->tooFew)
        return Start::TooFewQuestions;
    m_drawnIds = draw->ids;
    m_scoredQuestions = int(m_drawnIds.size());
    m_set = set;
    // The limit is the per-question rate times the questions drawn, plus extra time. For example,
    // 20 questions at 90 seconds with 50 % extra gives 1800 * 150 / 100 = 2700 seconds. m_set is
    // set before beginShape, which stores it.
    if (!m_options.untimed)
        m_clock->setTotalSeconds(m_options.withExtraTime(secondsPerQuestion * m_scoredQuestions));
    if (Result<void> begun = beginShape(); !begun)
        return Failure{begun.error()};
    if (Result<void> opened = openQuestions(); !opened)
        return Failure{opened.error()};
    if (Result<void> stored = storeProgress(); !stored)
        return Failure{stored.error()};
    return Start::Started;
}

namespace {

// "3, 5, 7" of the first IDs, "..." after five.
QString someIds(const QList<qint64> &ids)
{
    // Seven IDs give "1, 2, 3, 4, 5, ..."; five or fewer are all listed.
    QStringList shown;
    for (qsizetype i = 0; i < ids.size() && i < 5; ++i)
        shown.append(QString::number(ids[i]));
    if (ids.size() > 5)
        shown.append(QStringLiteral("..."));
    return shown.join(QStringLiteral(", "));
}

} // namespace

Result<void> ExamSession::openStoredDraw()
{
    if (Result<void> opened = m_database.open(); !opened)
        return opened;
    QSqlQuery read(m_database.connection());
    if (!read.exec(statements::drawQuery()))
        return Failure{QStringLiteral("The draw of exam %1 could not be read from %2: %3")
                           .arg(m_exam)
                           .arg(m_database.describedLocation(), sqlErrorText(read.lastError()))};
    m_drawnIds.clear();
    while (read.next())
        m_drawnIds.append(read.value(0).toLongLong());
    // A stored draw the program did not make (a question twice, or one the
    // exam lacks) would be scored wrongly: it is refused, not taken up.
    QList<qint64> twice;
    QSet<qint64> seen;
    // Each repeated ID is listed once, however often it repeats.
    for (const qint64 id : std::as_const(m_drawnIds)) {
        if (seen.contains(id) && !twice.contains(id))
            twice.append(id);
        seen.insert(id);
    }
    const auto refused = [this](const QString &why) {
        return Failure{QStringLiteral("The unfinished exam %1 in %2 cannot be taken up: its stored draw %3. "
                                      "It is left as it is.")
                           .arg(QString::number(m_exam), m_database.describedLocation(), why)};
    };
    if (!twice.isEmpty())
        return refused(QStringLiteral("names the questions %1 more than once").arg(someIds(twice)));
    if (Result<void> opened = openQuestions(); !opened)
        return opened;
    // openQuestions shows only the drawn IDs the table holds, so a smaller count means the draw
    // names questions that are missing.
    if (questionCount() != m_drawnIds.size())
        return refused(
            QStringLiteral("names questions that the table %1 does not hold").arg(bank::answerSheetTable(m_exam)));
    return {};
}

// Every drawn question must be readable and have its key row, or the exam
// would show less than was drawn or score a question without its key as right.
Result<void> ExamSession::openQuestions()
{
    QSqlQuery keyless(m_database.connection());
    if (!keyless.exec(statements::drawnWithoutKeyQuery(m_exam)))
        return Failure{QStringLiteral("The answer key of exam %1 could not be read from %2: %3")
                           .arg(m_exam)
                           .arg(m_database.describedLocation(), sqlErrorText(keyless.lastError()))};
    QList<qint64> missing;
    while (keyless.next())
        missing.append(keyless.value(0).toLongLong());
    // The key check is finished before the DataSource opens its own query.
    keyless.finish();
    if (!missing.isEmpty())
        return Failure{QStringLiteral("The drawn questions %1 of exam %2 have no row in the answer key %3 in %4; "
                                      "the exam cannot be scored without them.")
                           .arg(someIds(missing))
                           .arg(m_exam)
                           .arg(bank::answerKeyTable(m_exam), m_database.describedLocation())};

    if (Result<void> opened = m_questions->setRecordSource(statements::drawnQuestionsQuery(m_exam)); !opened)
        return opened;
    // No current row after opening means none of the drawn questions could be read.
    if (!m_questions->hasCurrentRow())
        return Failure{QStringLiteral("The drawn questions of exam %1 (IDs %2) cannot be read from the table %3 in %4.")
                           .arg(m_exam)
                           .arg(someIds(m_drawnIds), bank::answerSheetTable(m_exam), m_database.describedLocation())};
    return readQuestionStates();
}

// Which drawn questions hold marks and which are marked for review, in the
// order the questions are shown.
Result<void> ExamSession::readQuestionStates()
{
    const auto readFailure = [this](const QSqlQuery &query) {
        return Failure{QStringLiteral("The marks of exam %1 could not be read from %2: %3")
                           .arg(m_exam)
                           .arg(m_database.describedLocation(), sqlErrorText(query.lastError()))};
    };
    QSqlQuery read(m_database.connection());
    if (!read.exec(statements::drawnAnsweredQuery(m_exam)))
        return readFailure(read);
    m_states.clear();
    // m_states is indexed by position, in the order the DataSource shows the questions; column 1
    // says whether the question holds a mark.
    while (read.next())
        m_states.append({read.value(0).toLongLong(), read.value(1).toBool(), false});
    read.finish();

    if (!read.prepare(statements::reviewMarksQuery()))
        return readFailure(read);
    read.addBindValue(m_exam);
    if (!read.exec())
        return readFailure(read);
    QSet<qint64> marked;
    while (read.next())
        marked.insert(read.value(0).toLongLong());
    for (QuestionState &state : m_states)
        state.marked = marked.contains(state.id);
    read.finish();

    if (!read.prepare(statements::strikesQuery()))
        return readFailure(read);
    read.addBindValue(m_exam);
    if (!read.exec())
        return readFailure(read);
    m_strikes.clear();
    while (read.next()) {
        const int slot = read.value(1).toInt();
        // Strike slots are 1 to 4 in the bank and 0 to 3 in the array; any other slot number is
        // ignored.
        if (slot >= 1 && slot <= 4)
            m_strikes[read.value(0).toLongLong()][slot - 1] = true;
    }
    return {};
}

int ExamSession::position() const
{
    return m_questions->position();
}

qint64 ExamSession::currentId() const
{
    return m_questions->field(QStringLiteral("tblRandom.ID")).toLongLong();
}

std::optional<QString> ExamSession::exhibit() const
{
    return questions::exhibitOf(*m_questions);
}

Result<void> ExamSession::next()
{
    // Moving forward from the last question keeps the progress at the last position; the step
    // itself decides what the DataSource does.
    return move(std::min(position() + 1, questionCount() - 1), [this] { return m_questions->stepForward(); });
}

Result<void> ExamSession::previous()
{
    return move(std::max(position() - 1, 0), [this] { return m_questions->stepBack(); });
}

Result<void> ExamSession::goTo(int position)
{
    const bool drawn = position >= 0 && position < questionCount();
    // An out-of-range target leaves the stored position at the current question.
    return move(drawn ? position : this->position(), [this, position] { return m_questions->moveTo(position); });
}

// The marks of the question left and the progress at the question arrived at
// go to the disk in one commit; a move with no marks to write stores only the
// progress, which does not wait for the disk. A progress that cannot be
// stored keeps no mark from being written: the next store writes it again.
Result<void> ExamSession::move(int arrivingAt, const std::function<Result<void>()> &step)
{
    if (m_questions->isModified()) {
        UnfinishedExam arrived = stand();
        // With no questions, position would be -1; the stored position is kept at 0 or above.
        arrived.position = std::max(arrivingAt, 0);
        // The progress store runs inside the marks' commit. Its result is dropped so that a failed
        // progress write does not block the marks.
        if (Result<void> written = noticed(m_questions->submit([&]() -> Result<void> {
                (void)progress::store(m_database, arrived);
                return {};
            }));
            !written)
            return written;
        return noticed(step()); // nothing is left to write
    }
    if (Result<void> moved = noticed(step()); !moved)
        return moved;
    (void)storeProgress();
    return {};
}

bool ExamSession::togglePause()
{
    // The new pause state is stored at once, so a program that ends while paused is taken up
    // paused.
    m_paused = m_clock->togglePause();
    (void)storeProgress();
    return m_paused;
}

Result<void> ExamSession::storeProgress()
{
    // After finish no progress is written, so a finished exam is not offered back.
    if (m_finished)
        return {};
    return noticed(progress::store(m_database, stand()));
}

UnfinishedExam ExamSession::stand() const
{
    return {.exam = m_exam,
            .candidate = m_candidateName,
            .started = m_startedAt,
            .secondsLeft = m_options.untimed ? std::max<qint64>(m_clock->secondsLeft(), 1) : m_clock->secondsLeft(),
            .position = std::max(position(), 0),
            .paused = m_paused,
            .questions = questionCount(),
            .secondsTotal = m_clock->totalSeconds()};
}

Result<void> ExamSession::storeForLater()
{
    // The pending marks are written before the progress, so the stored stand never runs ahead of
    // the marks.
    if (Result<void> written = noticed(m_questions->submit()); !written)
        return written;
    return storeProgress();
}

Result<void> ExamSession::resume(const UnfinishedExam &unfinished, QuestionSet set)
{
    if (Result<void> opened = openStoredDraw(); !opened)
        return opened;
    Result<QHash<qint64, QuestionChoices>> choices = examshape::readChoices(m_database, m_exam);
    if (!choices)
        return Failure{choices.error()};
    m_choices = *choices;
    m_set = set;
    // The stored position is clamped to the questions found: 45 with 30 questions gives 29.
    if (Result<void> moved = m_questions->moveTo(std::clamp(unfinished.position, 0, questionCount() - 1)); !moved)
        return moved;
    // The total is restored before the elapsed time because elapsed is derived from it. For
    // example, a total of 5400 with 1200 left gives 4200 elapsed. A stored total of 0 keeps the
    // constructor's limit.
    if (unfinished.secondsTotal > 0)
        m_clock->setTotalSeconds(unfinished.secondsTotal);
    m_scoredQuestions = questionCount(); // an exam on given questions is scored over what it drew
    m_clock->setElapsedSeconds(m_clock->totalSeconds() - unfinished.secondsLeft);
    // The pause is only remembered here; the clock is not paused by resume.
    m_startsPaused = unfinished.paused;
    return {};
}

bool ExamSession::isAnswered(int position) const
{
    return position >= 0 && position < m_states.size() && m_states[position].answered;
}

bool ExamSession::isMarkedForReview(int position) const
{
    return position >= 0 && position < m_states.size() && m_states[position].marked;
}

int ExamSession::unansweredCount() const
{
    return int(std::count_if(m_states.cbegin(), m_states.cend(), [](const QuestionState &s) { return !s.answered; }));
}

int ExamSession::markedForReviewCount() const
{
    return int(std::count_if(m_states.cbegin(), m_states.cend(), [](const QuestionState &s) { return s.marked; }));
}

Result<void> ExamSession::setMarkedForReview(bool marked)
{
    const int shown = position();
    // A position past the states known gives the same failure as no current row.
    if (!m_questions->hasCurrentRow() || shown >= m_states.size())
        return Failure{QStringLiteral("No current record.")};
    QuestionState &state = m_states[shown];
    if (state.marked == marked)
        return {};
    const QString statement = marked ? statements::addReviewMarkStatement() : statements::removeReviewMarkStatement();
    // The mark is written to the bank first; the state and the signal change only when the write
    // succeeds.
    if (Result<void> written = noticed(m_database.exec(statement, {m_exam, state.id})); !written)
        return written;
    state.marked = marked;
    emit questionStateChanged(shown);
    return {};
}

// A tick on screen may answer the question or take its last mark away.
void ExamSession::updateAnswered()
{
    const int shown = position();
    if (!m_questions->hasCurrentRow() || shown >= m_states.size())
        return;
    bool answered = false;
    // Any one of the four ticks makes the question answered; clearing the last tick makes it
    // unanswered again.
    for (int k = 1; k <= 4; ++k)
        answered = answered || m_questions->field(QStringLiteral("correctanswer%1").arg(k)).toBool();
    if (m_states[shown].answered == answered)
        return;
    m_states[shown].answered = answered;
    emit questionStateChanged(shown);
}

void ExamSession::checkTimeWarning(qint64 secondsLeft)
{
    // The nearest warning time reached; a clock that starts below both gives one warning.
    int reached = 0;
    for (const int warning : kWarningSeconds) {
        if (secondsLeft <= warning && (reached == 0 || warning < reached))
            reached = warning;
    }
    // Each warning fires once and only a nearer one follows. With 600 left, 600 warns; 599 does
    // not; 60 warns. A clock starting at 45 reaches 60 first, so 600 never fires.
    if (reached == 0 || (m_warnedAt != 0 && reached >= m_warnedAt))
        return;
    m_warnedAt = reached;
    emit timeWarning(secondsLeft);
}

Result<void> ExamSession::beginShape()
{
    // Choice orders cached from a previous exam are dropped so the new shape starts without them.
    m_choices.clear();
    return noticed(examshape::begin(m_database, m_exam, {m_options, m_set}));
}

std::array<bool, 4> ExamSession::struckSlots() const
{
    if (!m_questions->hasCurrentRow())
        return {};
    // An ID with no strikes gives the value-initialised array, all false.
    return m_strikes.value(currentId());
}

// Stored at once, as the review marks are; the marks and the score do not change.
Result<void> ExamSession::setStruck(int slot, bool struck)
{
    if (!m_questions->hasCurrentRow() || slot < 1 || slot > 4)
        return Failure{QStringLiteral("No current record.")};
    const qint64 id = currentId();
    std::array<bool, 4> struckNow = m_strikes.value(id);
    if (struckNow[slot - 1] == struck)
        return {};
    const QString statement = struck ? statements::addStrikeStatement() : statements::removeStrikeStatement();
    if (Result<void> written = noticed(m_database.exec(statement, {m_exam, id, slot})); !written)
        return written;
    struckNow[slot - 1] = struck;
    // The cache changes only after the bank has taken the write.
    m_strikes.insert(id, struckNow);
    return {};
}

QuestionChoices ExamSession::shownChoices()
{
    if (!m_questions->hasCurrentRow())
        return {};
    const qint64 id = currentId();
    // A question's choices are fixed on first display and reused on every later visit.
    if (const auto known = m_choices.constFind(id); known != m_choices.cend())
        return *known;
    QuestionChoices choices;
    if (m_options.shuffle) {
        // The shuffled order is drawn once per question. Without shuffle the bank's order is kept
        // and nothing is stored.
        choices.order = examshape::drawOrder(*QRandomGenerator::global());
        (void)noticed(examshape::storeChoices(m_database, m_exam, id, choices)); // kept for this run at least
    }
    m_choices.insert(id, choices);
    return choices;
}

Result<void> ExamSession::check()
{
    if (!m_questions->hasCurrentRow())
        return Failure{QStringLiteral("No current record.")};
    QuestionChoices choices = shownChoices();
    if (choices.checked)
        return {};
    // checked is set on a local copy; the cache gets it only after both writes succeed, so a
    // failed check can be tried again.
    choices.checked = true;
    // The marks go first: a checked answer is the one stored.
    if (Result<void> written = noticed(m_questions->submit()); !written)
        return written;
    if (Result<void> stored = noticed(examshape::storeChoices(m_database, m_exam, currentId(), choices)); !stored)
        return stored;
    m_choices.insert(currentId(), choices);
    return {};
}

Result<std::array<bool, 4>> ExamSession::rightChoices() const
{
    if (!m_questions->hasCurrentRow())
        return Failure{QStringLiteral("No current record.")};
    return examshape::readKey(m_database, m_exam, currentId());
}

Result<qint64> ExamSession::recordShownAnswer()
{
    if (!m_questions->hasCurrentRow())
        return Failure{QStringLiteral("No current record.")};
    const qint64 id = currentId();
    // Clearing and appending run in one transaction, so exactly this question ends up recorded as
    // shown.
    if (Result<void> written = noticed(m_database.execInTransaction(
            {statements::clearShownAnswerStatement(), {statements::appendShownAnswerStatement(), {id}}}));
        !written)
        return Failure{written.error()};
    return id;
}

qint64 ExamSession::secondsUsed() const
{
    // An untimed exam left open longer than a day records a day.
    return m_options.untimed ? std::min(m_clock->elapsedSeconds(), kUntimedSeconds) : m_clock->elapsedSeconds();
}

Result<RecordedResult> ExamSession::recordResult(const QDateTime &endedAt)
{
    // A second call returns the first result, so the attempt is recorded in the history only once.
    if (m_recorded)
        return *m_recorded;
    const Result<QSet<qint64>> wrong = wrongAnswerIds();
    if (!wrong)
        return Failure{wrong.error()};
    const QSet<qint64> &wrongIds = *wrong;

    // The score is judged over the questions scored, which for a taken-up exam is the count drawn.
    RecordedResult recorded{scoring::judge(int(wrongIds.size()), m_exam, m_scoredQuestions), {}, {}, {}};
    // From the same marks as the score; objectives that cannot be read leave the table out, not the score.
    if (const Result<QHash<qint64, QString>> objectiveOf = objectives::ofQuestions(m_database.connection(), m_exam);
        objectiveOf && !objectiveOf->isEmpty())
        recorded.objectives = scoring::byObjective(m_drawnIds, wrongIds, *objectiveOf);
    const Attempt attempt{.exam = m_exam,
                          .candidate = m_candidateName,
                          .started = m_startedAt,
                          .ended = endedAt,
                          .secondsUsed = secondsUsed(),
                          .questions = questionCount(),
                          .wrong = recorded.result.wrongAnswers,
                          .score = recorded.result.score,
                          .passed = recorded.result.passed,
                          .damage = {},
                          .options = m_options};
    QList<qint64> asked;
    for (const QuestionState &state : std::as_const(m_states))
        asked.append(state.id);
    if (Result<void> stored = noticed(history::recordAttempt(m_database, attempt, asked, wrongIds)); !stored)
        recorded.notStored = stored.error();
    // An attempt the history could not take is kept so saveTo can write it into a copy. The study
    // schedule is updated only when the attempt was stored.
    if (!recorded.notStored.isEmpty()) {
        m_unstored = UnstoredAttempt{attempt, asked, wrongIds};
    } else {
        // A question left without a mark was not recalled at all: it is no review.
        QList<study::Answer> answered;
        for (const QuestionState &state : std::as_const(m_states)) {
            if (state.answered)
                answered.append({state.id, !wrongIds.contains(state.id)});
        }
        if (Result<void> scheduled = study::recordAnswers(m_database, m_candidateName, m_exam, answered, endedAt);
            !scheduled)
            recorded.notScheduled = scheduled.error();
    }
    m_recorded = recorded;
    return recorded;
}

Result<void> ExamSession::finish()
{
    // If the marks cannot be written the exam is not marked finished, and progress stores go on.
    if (Result<void> written = noticed(m_questions->submit()); !written)
        return written;
    m_finished = true;
    m_clock->stop();
    // Closing the DataSource comes last, after the clock has stopped.
    return m_questions->close();
}

Result<QSet<qint64>> ExamSession::wrongAnswerIds() const
{
    QSqlQuery wrong(m_database.connection());
    wrong.setForwardOnly(true);
    if (!wrong.exec(statements::wrongAnswersQuery(m_exam)))
        return Failure{QStringLiteral("The marks of exam %1 could not be read from %2: %3")
                           .arg(m_exam)
                           .arg(m_database.describedLocation(), sqlErrorText(wrong.lastError()))};
    QSet<qint64> ids;
    while (wrong.next())
        ids.insert(wrong.value(0).toLongLong());
    return ids;
}

Result<int> ExamSession::countWrongAnswers() const
{
    const Result<QSet<qint64>> wrong = wrongAnswerIds();
    if (!wrong)
        return Failure{wrong.error()};
    return int(wrong->size());
}

Result<scoring::ExamResult> ExamSession::result() const
{
    // Unlike recordResult, this recomputes from the current marks on every call.
    const Result<int> wrong = countWrongAnswers();
    if (!wrong)
        return Failure{wrong.error()};
    return scoring::judge(*wrong, m_exam, m_scoredQuestions);
}

Result<void> ExamSession::clearMarks()
{
    // The same clearing as progress::discardUnfinished, but the progress row is left in place.
    return noticed(m_database.execInTransaction({statements::resetMarksStatement(m_exam),
                                                 {statements::clearReviewMarksStatement(), {m_exam}},
                                                 {statements::clearStrikesStatement(), {m_exam}}}));
}

bool ExamSession::isBankLost() const
{
    return m_database.isLost();
}

// Every write checks the bank file first; one refused because the file was
// replaced or deleted ends the exam in that bank, and is said once.
Result<void> ExamSession::noticed(Result<void> written)
{
    // Only a failed write while the bank is lost stops the clock and emits bankLost, and only the
    // first such failure does.
    if (!written && m_database.isLost() && !m_lossTold) {
        m_lossTold = true;
        m_clock->stop();
        emit bankLost(written.error());
    }
    return written;
}

Result<void> ExamSession::saveTo(const QString &fileName)
{
    if (Result<void> copied = m_database.copyTo(fileName); !copied)
        return copied;
    // A relative fileName is resolved against the bank's folder, matching where copyTo wrote it;
    // an absolute name stays as it is.
    Database saved(QFileInfo(QFileInfo(m_database.filePath()).absoluteDir(), fileName).absoluteFilePath());
    if (Result<void> opened = saved.open(); !opened)
        return opened;
    // Marks not yet written to the bank go into the copy, so it holds what is on screen.
    if (Result<void> marks = m_questions->submitCopy(saved); !marks)
        return marks;
    if (m_unstored)
        return history::recordAttempt(saved, m_unstored->attempt, m_unstored->asked, m_unstored->wrong);
    if (m_finished)
        return {}; // its attempt is in the history copied
    // An unfinished exam's copy gets the current progress, so it can be taken up from the copy.
    return progress::store(saved, stand());
}
