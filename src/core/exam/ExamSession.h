#pragma once

#include "core/Result.h"
#include "core/exam/ExamOptions.h"
#include "core/exam/ExamProgress.h"
#include "core/exam/ExamRules.h"
#include "core/exam/ExamShape.h"
#include "core/exam/History.h"
#include "core/exam/Scoring.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class DataSource;
class Database;
class QRandomGenerator;
class TickClock;

// The result of an ended exam, how it went on each objective of the drawn
// questions (the weakest first; none without objectives, or when they cannot
// be read), and why it could not be kept in the history, or its answers in
// the study schedule, if they could not.
struct RecordedResult {
    scoring::ExamResult result;
    QString notStored;
    QString notScheduled;
    QList<scoring::ObjectiveScore> objectives;
};

// One timed exam, from its draw to the score sheet's Exit: the exam number,
// the candidate, the drawn questions in the order drawn, the question on
// screen, the countdown, and the marks, which are written to the exam's
// answer-sheet table at every move (so a mark made is a mark kept).
class ExamSession final : public QObject
{
    Q_OBJECT

public:
    // The options shape the draw, the clock and the questions' choices; by
    // default the exam is the fixed one.
    ExamSession(Database &database, int exam, QString candidateName, QDateTime startedAt,
                const ExamOptions &options = {}, QObject *parent = nullptr);
    ~ExamSession() override;

    enum class Start { Started, TooFewQuestions };
    // Draws the questions (clearing marks left by an exam that never reached
    // Exit) and opens the first. TooFewQuestions: the bank has fewer than an
    // exam needs, and tblRandom is left empty.
    Result<Start> start(QRandomGenerator &random);
    // Starts an exam on the given questions instead of a random draw (the
    // questions missed before, or those due), with secondsPerQuestion for
    // each question drawn; it is scored over the questions drawn.
    // TooFewQuestions: none of them is in the bank any more.
    Result<Start> startOn(const QList<qint64> &ids, qint64 secondsPerQuestion, QuestionSet set = QuestionSet::Missed);
    // Opens the draw already stored in tblRandom, in its order, on its first question.
    Result<void> openStoredDraw();

    // Takes up an unfinished exam: its draw, the question it was on, its time
    // left, and its pause (startsPaused()), on the set of questions it was
    // on. The orders of its choices and the questions study mode checked are
    // read again.
    Result<void> resume(const UnfinishedExam &unfinished, QuestionSet set = QuestionSet::Drawn);
    bool startsPaused() const { return m_startsPaused; }

    int exam() const { return m_exam; }
    const QString &candidateName() const { return m_candidateName; }
    const QDateTime &startedAt() const { return m_startedAt; }
    const QList<qint64> &drawnIds() const { return m_drawnIds; }
    // The questions a score is a share of: 60, or the questions of an exam on given questions.
    int scoredQuestions() const { return m_scoredQuestions; }
    const ExamOptions &options() const { return m_options; }
    // A random draw, or the questions the history gave.
    QuestionSet questionSet() const { return m_set; }

    // The question on screen: its fields and marks. A tick changes the marks,
    // written at the next move; a write that fails is reported through the
    // source's errorOccurred() and keeps the candidate on the question.
    DataSource &questions() { return *m_questions; }
    // Of the question on screen, counted from 0; its number is one more.
    int position() const;
    int questionNumber() const { return position() + 1; }
    qint64 currentId() const;
    // The exhibit picture of the question on screen; none when it has none.
    std::optional<QString> exhibit() const;

    // Writes the marks and moves one question on or back; at the last (first)
    // question the candidate stays there. Fails when the marks cannot be written.
    Result<void> next();
    Result<void> previous();
    // Writes the marks and goes to the question at that position (from 0).
    Result<void> goTo(int position);

    // The drawn questions at a glance, by position: answered (any mark set;
    // for the question on screen, its ticks as they stand) and marked for
    // review. questionStateChanged() reports each change.
    int questionCount() const { return int(m_states.size()); }
    bool isAnswered(int position) const;
    bool isMarkedForReview(int position) const;
    int unansweredCount() const;
    int markedForReviewCount() const;
    // Marks or unmarks the question on screen for review, stored at once.
    Result<void> setMarkedForReview(bool marked);

    // How the question on screen shows its choices: the bank's order, or
    // with shuffled choices an order drawn when it is first shown and kept
    // for the exam. A failed store keeps the order for this run.
    QuestionChoices shownChoices();
    // The answer slots (1..4, index 0..3) of the question on screen that the
    // candidate struck out; kept across moves and a resume, cleared with the marks.
    std::array<bool, 4> struckSlots() const;
    Result<void> setStruck(int slot, bool struck);
    // Study mode: the question on screen is checked, its answer locked from now on.
    Result<void> check();
    // The right choices of the question on screen by answer slot.
    Result<std::array<bool, 4>> rightChoices() const;

    // The question on screen becomes the one row of showans; gives its ID.
    Result<qint64> recordShownAnswer();

    // The countdown of the exam's minutes; it reports timeUp() at 00:00:00.
    TickClock &clock() { return *m_clock; }
    // Pauses or runs the countdown again, and stores the progress. True when now paused.
    bool togglePause();

    // Stores where the exam stands, so that it can be taken up again after the
    // program ended without finishing it: at the start, at every move, at a
    // pause, every 15 seconds of the clock, and when the program is told to end.
    Result<void> storeProgress();
    // Writes the marks on screen, then stores the progress: all an end that
    // the system asks for keeps of an exam, to be taken up at the next start.
    Result<void> storeForLater();

    // Writes the last marks, stops the clock and lets go of the questions.
    // The exam stays open when the marks cannot be written.
    Result<void> finish();
    bool isFinished() const { return m_finished; }

    // The drawn questions answered wrongly: any mark differs from the key.
    Result<int> countWrongAnswers() const;
    // Their IDs.
    Result<QSet<qint64>> wrongAnswerIds() const;
    // The score and the verdict of the marks stored now.
    Result<scoring::ExamResult> result() const;
    // The time the exam took so far; an untimed one records at most a day.
    qint64 secondsUsed() const;
    // The score sheet's result: judged once, kept in the history with the
    // right or wrong of each question, and the progress removed, in one
    // transaction. Later calls give the same result and store nothing. Then
    // each answered question updates the candidate's study schedule at
    // endedAt; a schedule that cannot be written leaves the attempt stored.
    Result<RecordedResult> recordResult(const QDateTime &endedAt);

    // Clears the exam's marks in the answer sheet and its review marks (the score sheet's Exit).
    Result<void> clearMarks();

    // Whether the bank file was deleted or replaced under the exam: then
    // nothing more of it is stored there (bankLost() said so once, at the
    // first move, store or write that found it), and the marks not yet
    // written stay in memory.
    bool isBankLost() const;
    // Saves the exam as far as it went into a new bank file of that name in
    // the bank's folder: a copy of what the program still reads of its bank,
    // then the marks on screen, and the attempt when it was judged but not
    // stored, else the progress (so the new file offers the exam back).
    Result<void> saveTo(const QString &fileName);

signals:
    void questionStateChanged(int position);
    // The clock has come down to one of the warning times (10 minutes, 1
    // minute) or below it for the first time; secondsLeft is the time left.
    void timeWarning(qint64 secondsLeft);
    // The bank file is no longer the one the exam was stored in; why, in a sentence.
    void bankLost(const QString &message);

private:
    struct QuestionState {
        qint64 id = 0;
        bool answered = false;
        bool marked = false;
    };

    // An attempt judged but not kept in the history: what saveTo() stores.
    struct UnstoredAttempt {
        Attempt attempt;
        QList<qint64> asked;
        QSet<qint64> wrong;
    };

    Result<void> noticed(Result<void> written);
    Result<void> beginShape();
    Result<void> move(int arrivingAt, const std::function<Result<void>()> &step);
    UnfinishedExam stand() const;
    Result<void> openQuestions();
    Result<void> readQuestionStates();
    void updateAnswered();
    void checkTimeWarning(qint64 secondsLeft);

    Database &m_database;
    int m_exam;
    QString m_candidateName;
    QDateTime m_startedAt;
    QList<qint64> m_drawnIds;
    DataSource *m_questions;
    TickClock *m_clock;
    QList<QuestionState> m_states;
    QHash<qint64, std::array<bool, 4>> m_strikes; // by the bank's slot
    ExamOptions m_options;
    QuestionSet m_set = QuestionSet::Drawn;
    QHash<qint64, QuestionChoices> m_choices; // of the questions shown, by ID
    std::optional<RecordedResult> m_recorded;
    std::optional<UnstoredAttempt> m_unstored;
    int m_scoredQuestions = kExamQuestions; // a score is a share of these
    bool m_startsPaused = false;
    bool m_paused = false;
    int m_warnedAt = 0; // the last warning time given, in seconds; 0: none yet
    bool m_finished = false;
    bool m_lossTold = false; // bankLost() was emitted
};
