#include "core/db/Statements.h"

#include "core/db/ExamTables.h"

#include <QStringList>

namespace statements {
namespace {

// The fields of the question record after ID, in table order.
const char kQuestionFields[] = "question, answer1, answer2, answer3, answer4, "
                               "correctanswer1, correctanswer2, correctanswer3, correctanswer4, "
                               "explanation, diagram1, question_type";

// A row differs from its key when any of its four marks does; a Null mark
// (a converted bank may hold one) counts as not marked on either side. Only the
// questions drawn for the exam count: a question never put to the candidate
// keeps its marks clear and would otherwise count as answered wrongly.
QString wrongAnswersFromClause(const QString &sheet, const QString &key)
{
    return QStringLiteral(" FROM %1 INNER JOIN %2 ON %1.ID = %2.ID"
                          " INNER JOIN tblRandom ON tblRandom.ID = %1.ID"
                          " WHERE ( ifnull(%1.correctanswer1, 0) <> ifnull(%2.correctanswer1, 0)"
                          " OR ifnull(%1.correctanswer2, 0) <> ifnull(%2.correctanswer2, 0)"
                          " OR ifnull(%1.correctanswer3, 0) <> ifnull(%2.correctanswer3, 0)"
                          " OR ifnull(%1.correctanswer4, 0) <> ifnull(%2.correctanswer4, 0))"
                          " ORDER BY tblRandom.sl_no, tblRandom.rowid")
        .arg(sheet, key);
}

// The rows that hold a mark. The reset and the index of marked rows use this
// one text: the engine reads a partial index only for the condition it was made with.
const char kMarkedCondition[] = "correctanswer1 IS NOT 0 OR correctanswer2 IS NOT 0"
                                " OR correctanswer3 IS NOT 0 OR correctanswer4 IS NOT 0";

// The column holds a date as the added tables store them (2026-03-05T14:07:09).
QString storedDate(const QString &column)
{
    return QStringLiteral("%1 LIKE '____-__-__T__:__:__%' AND julianday(%1) IS NOT NULL").arg(column);
}

// The candidate's questions of an exam due at a time. A row whose state
// cannot be a review's (a stability or difficulty out of range or no number,
// a date that is none) is no question answered, so never due; a text or
// Null is out of every range, as the engine orders a text after every
// number. Binds candidate, exam, the time.
QString dueCondition()
{
    return QStringLiteral("candidate = ? AND exam = ? AND due <= ? AND stability > 0 AND stability < 1e300"
                          " AND difficulty BETWEEN 1 AND 10 AND %1 AND %2")
        .arg(storedDate(QStringLiteral("last_review")), storedDate(QStringLiteral("due")));
}

} // namespace

QString drawnQuestionsQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    QString fields;
    for (const QString &field : QString::fromLatin1(kQuestionFields).split(QStringLiteral(", ")))
        fields += QStringLiteral(", %1.%2").arg(sheet, field);
    return QStringLiteral("SELECT tblRandom.ID AS [tblRandom.ID], %1.ID AS [%1.ID]%2"
                          " FROM %1 INNER JOIN tblRandom ON tblRandom.ID = %1.ID"
                          " ORDER BY tblRandom.sl_no, tblRandom.rowid")
        .arg(sheet, fields);
}

QString questionKeyQuery(int n)
{
    const QString key = bank::answerKeyTable(n);
    if (key.isEmpty())
        return {};
    return QStringLiteral("SELECT %1.* FROM %1 WHERE %1.ID = ?").arg(key);
}

QString wrongAnswersQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    const QString key = bank::answerKeyTable(n);
    if (sheet.isEmpty())
        return {};
    // Only the IDs: the texts of a wrong answer are read where they are shown.
    return QStringLiteral("SELECT %1.ID").arg(sheet) + wrongAnswersFromClause(sheet, key);
}

QString wrongAnswerReviewQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    const QString key = bank::answerKeyTable(n);
    if (sheet.isEmpty())
        return {};
    QString columns = QStringLiteral("SELECT %1.ID AS ID").arg(sheet);
    for (int k = 1; k <= 4; ++k)
        columns += QStringLiteral(", %1.correctanswer%2 AS [%1.correctanswer%2]").arg(key).arg(k);
    columns += QStringLiteral(", %1.question, %1.answer1, %1.answer2, %1.answer3, %1.answer4,"
                              " %1.explanation, %1.diagram1")
                   .arg(key);
    for (int k = 1; k <= 4; ++k)
        columns += QStringLiteral(", %1.correctanswer%2 AS [%1.correctanswer%2]").arg(sheet).arg(k);
    return columns + wrongAnswersFromClause(sheet, key);
}

QString resetMarksStatement(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    return QStringLiteral("UPDATE %1 SET correctanswer1 = 0, correctanswer2 = 0,"
                          " correctanswer3 = 0, correctanswer4 = 0 WHERE %2")
        .arg(sheet, QLatin1String(kMarkedCondition));
}

QString markedRowsIndexStatement(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1_marked_rows ON %1 (ID) WHERE %2")
        .arg(sheet, QLatin1String(kMarkedCondition));
}

QString idIndexStatement(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1_ids ON %1 (ID)").arg(sheet);
}

QString drawnAnsweredQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    return QStringLiteral("SELECT tblRandom.ID, (ifnull(%1.correctanswer1, 0) <> 0 OR ifnull(%1.correctanswer2, 0) <> 0"
                          " OR ifnull(%1.correctanswer3, 0) <> 0 OR ifnull(%1.correctanswer4, 0) <> 0)"
                          " FROM %1 INNER JOIN tblRandom ON tblRandom.ID = %1.ID"
                          " ORDER BY tblRandom.sl_no, tblRandom.rowid")
        .arg(sheet);
}

QStringList programTableStatements()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS marked_questions (exam INTEGER NOT NULL, ID INTEGER NOT NULL, "
                       "PRIMARY KEY (exam, ID))"),
        // The choices the candidate struck out, by the bank's answer slot (1..4).
        QStringLiteral("CREATE TABLE IF NOT EXISTS struck_choices (exam INTEGER NOT NULL, ID INTEGER NOT NULL, "
                       "slot INTEGER NOT NULL, PRIMARY KEY (exam, ID, slot))"),
        // The exam under way: enough to take it up again after the program ended without finishing it.
        QStringLiteral("CREATE TABLE IF NOT EXISTS exam_progress (exam INTEGER PRIMARY KEY, candidate TEXT, "
                       "started TEXT, seconds_left INTEGER, position INTEGER, paused INTEGER, "
                       "questions INTEGER, seconds_total INTEGER)"),
        // Every exam that reached its score sheet, and which of its questions were answered rightly.
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempts (id INTEGER PRIMARY KEY, exam INTEGER NOT NULL, "
                       "candidate TEXT, started TEXT, ended TEXT, seconds_used INTEGER, questions INTEGER, "
                       "wrong INTEGER, score INTEGER, passed INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempt_answers (attempt INTEGER NOT NULL "
                       "REFERENCES attempts (id) ON DELETE CASCADE, ID INTEGER NOT NULL, correct INTEGER NOT NULL, "
                       "PRIMARY KEY (attempt, ID))"),
        // How the exam under way was shaped by the candidate's options, and how each of its questions is shown.
        QStringLiteral("CREATE TABLE IF NOT EXISTS exam_options (exam INTEGER PRIMARY KEY, missed INTEGER, "
                       "questions INTEGER, minutes INTEGER, untimed INTEGER, extra_percent INTEGER, shuffle INTEGER, "
                       "study INTEGER, hide_clock INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS question_choices (exam INTEGER NOT NULL, ID INTEGER NOT NULL, "
                       "choice_order TEXT, checked INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (exam, ID))"),
        // The options of an attempt; an attempt without a row was taken as the default exam.
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempt_options (attempt INTEGER PRIMARY KEY "
                       "REFERENCES attempts (id) ON DELETE CASCADE, questions INTEGER, minutes INTEGER, "
                       "untimed INTEGER, extra_percent INTEGER, shuffle INTEGER, study INTEGER, hide_clock INTEGER)"),
        // The objective (domain) of each question, and the exam's list of objectives with their weights.
        QStringLiteral("CREATE TABLE IF NOT EXISTS question_objectives (exam INTEGER NOT NULL, ID INTEGER NOT NULL, "
                       "objective TEXT NOT NULL, PRIMARY KEY (exam, ID))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS exam_objectives (exam INTEGER NOT NULL, objective TEXT NOT NULL, "
                       "weight REAL NOT NULL, PRIMARY KEY (exam, objective))"),
        // Each candidate's memory of each question answered: how well it is kept, and when to bring it back.
        QStringLiteral("CREATE TABLE IF NOT EXISTS study_schedule (candidate TEXT NOT NULL, exam INTEGER NOT NULL, "
                       "ID INTEGER NOT NULL, stability REAL, difficulty REAL, last_review TEXT, due TEXT, "
                       "PRIMARY KEY (candidate, exam, ID))"),
        // Holds every column the due questions are read and checked by, so that they are read from it alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS study_schedule_due ON study_schedule (candidate, exam, due, ID,"
                       " stability, difficulty, last_review)"),
    };
}

QStringList roomCacheStatements()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS room_cache (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "version INTEGER NOT NULL, login TEXT NOT NULL)"),
        QStringLiteral("INSERT OR IGNORE INTO room_cache (id, version, login) VALUES (1, 0, '')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS room_outbox (attempt INTEGER PRIMARY KEY "
                       "REFERENCES attempts (id) ON DELETE CASCADE, uuid TEXT NOT NULL UNIQUE, "
                       "bank_version INTEGER NOT NULL, login TEXT NOT NULL)"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS room_outbox_fill AFTER INSERT ON attempts BEGIN "
                       "INSERT INTO room_outbox (attempt, uuid, bank_version, login) "
                       "SELECT new.id, lower(hex(randomblob(16))), version, login FROM room_cache; END"),
    };
}

QString roomCacheQuery()
{
    return QStringLiteral("SELECT version, login FROM room_cache");
}

QString setRoomVersionStatement()
{
    return QStringLiteral("UPDATE room_cache SET version = ?");
}

QString setRoomLoginStatement()
{
    return QStringLiteral("UPDATE room_cache SET login = ?");
}

QString waitingAttemptsQuery()
{
    return QStringLiteral(
        "SELECT o.attempt, o.uuid, o.bank_version, a.exam, a.candidate, a.started, a.ended, "
        "a.seconds_used, a.questions, a.wrong, a.score, a.passed, p.questions, p.minutes, p.untimed, "
        "p.extra_percent, p.shuffle, p.study, p.hide_clock FROM room_outbox o "
        "INNER JOIN attempts a ON a.id = o.attempt LEFT JOIN attempt_options p ON p.attempt = o.attempt "
        "WHERE o.login = ? ORDER BY o.attempt");
}

QString waitingCountQuery()
{
    return QStringLiteral("SELECT count(*) FROM room_outbox");
}

QString attemptAnswersQuery()
{
    return QStringLiteral("SELECT ID, correct FROM attempt_answers WHERE attempt = ? ORDER BY rowid");
}

QString removeFromOutboxStatement()
{
    return QStringLiteral("DELETE FROM room_outbox WHERE attempt = ?");
}

QString reviewMarksQuery()
{
    return QStringLiteral("SELECT ID FROM marked_questions WHERE exam = ?");
}

QString addReviewMarkStatement()
{
    return QStringLiteral("INSERT OR IGNORE INTO marked_questions (exam, ID) VALUES (?, ?)");
}

QString removeReviewMarkStatement()
{
    return QStringLiteral("DELETE FROM marked_questions WHERE exam = ? AND ID = ?");
}

QString clearReviewMarksStatement()
{
    return QStringLiteral("DELETE FROM marked_questions WHERE exam = ?");
}

QString strikesQuery()
{
    return QStringLiteral("SELECT ID, slot FROM struck_choices WHERE exam = ?");
}

QString addStrikeStatement()
{
    return QStringLiteral("INSERT OR IGNORE INTO struck_choices (exam, ID, slot) VALUES (?, ?, ?)");
}

QString removeStrikeStatement()
{
    return QStringLiteral("DELETE FROM struck_choices WHERE exam = ? AND ID = ? AND slot = ?");
}

QString clearStrikesStatement()
{
    return QStringLiteral("DELETE FROM struck_choices WHERE exam = ?");
}

QString storeProgressStatement()
{
    return QStringLiteral("INSERT OR REPLACE INTO exam_progress (exam, candidate, started, seconds_left, position,"
                          " paused, questions, seconds_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
}

QString clearProgressStatement()
{
    return QStringLiteral("DELETE FROM exam_progress WHERE exam = ?");
}

QString clearAllProgressStatement()
{
    return QStringLiteral("DELETE FROM exam_progress");
}

QString lastProgressQuery()
{
    return QStringLiteral("SELECT exam, candidate, started, seconds_left, position, paused, questions,"
                          " seconds_total FROM exam_progress ORDER BY rowid DESC LIMIT 1");
}

QString addAttemptStatement()
{
    return QStringLiteral("INSERT INTO attempts (exam, candidate, started, ended, seconds_used, questions, wrong,"
                          " score, passed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString addAttemptAnswerStatement()
{
    return QStringLiteral("INSERT OR REPLACE INTO attempt_answers (attempt, ID, correct)"
                          " VALUES ((SELECT max(id) FROM attempts), ?, ?)");
}

QString optionColumns()
{
    return QStringLiteral("questions, minutes, untimed, extra_percent, shuffle, study, hide_clock");
}

QString storeExamOptionsStatement()
{
    return QStringLiteral("INSERT OR REPLACE INTO exam_options (exam, missed, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(optionColumns());
}

QString examOptionsQuery()
{
    return QStringLiteral("SELECT missed, %1 FROM exam_options WHERE exam = ?").arg(optionColumns());
}

QString clearQuestionChoicesStatement()
{
    return QStringLiteral("DELETE FROM question_choices WHERE exam = ?");
}

QString storeQuestionChoicesStatement()
{
    return QStringLiteral(
        "INSERT OR REPLACE INTO question_choices (exam, ID, choice_order, checked) VALUES (?, ?, ?, ?)");
}

QString questionChoicesQuery()
{
    return QStringLiteral("SELECT ID, choice_order, checked FROM question_choices WHERE exam = ?");
}

QString addAttemptOptionsStatement()
{
    return QStringLiteral("INSERT INTO attempt_options (attempt, %1) VALUES ((SELECT max(id) FROM attempts), "
                          "?, ?, ?, ?, ?, ?, ?)")
        .arg(optionColumns());
}

QString attemptsQuery()
{
    QString options;
    for (const QString &column : optionColumns().split(QStringLiteral(", ")))
        options += QStringLiteral(", attempt_options.") + column;
    return QStringLiteral("SELECT id, exam, candidate, started, ended, seconds_used, attempts.questions, wrong, "
                          "score, passed%1 FROM attempts LEFT JOIN attempt_options ON attempt_options.attempt = "
                          "attempts.id ORDER BY ended DESC, id DESC")
        .arg(options);
}

QString missedQuestionsQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    // Only questions still in the exam's answer sheet: one taken out since cannot be asked again.
    return QStringLiteral("SELECT attempt_answers.ID FROM attempt_answers"
                          " INNER JOIN attempts ON attempts.id = attempt_answers.attempt"
                          " INNER JOIN %1 ON %1.ID = attempt_answers.ID"
                          " WHERE attempts.exam = ? AND attempt_answers.correct = 0"
                          " GROUP BY attempt_answers.ID"
                          " ORDER BY max(attempts.ended) DESC, max(attempts.id) DESC, attempt_answers.ID"
                          " LIMIT ?")
        .arg(sheet);
}

QString wrongQuestionsQuery()
{
    return QStringLiteral("SELECT attempts.exam, attempt_answers.ID, count(*), sum(attempt_answers.correct = 0),"
                          " max(attempts.ended) FROM attempt_answers"
                          " INNER JOIN attempts ON attempts.id = attempt_answers.attempt"
                          " GROUP BY attempts.exam, attempt_answers.ID HAVING sum(attempt_answers.correct = 0) > 0"
                          " ORDER BY 4 DESC, 5 DESC, 1, 2 LIMIT ?");
}

QString addQuestionObjectiveStatement()
{
    return QStringLiteral("INSERT OR REPLACE INTO question_objectives (exam, ID, objective) VALUES (?, ?, ?)");
}

QString questionObjectivesQuery()
{
    return QStringLiteral("SELECT ID, objective FROM question_objectives WHERE exam = ? AND trim(objective) <> ''");
}

QString addExamObjectiveStatement()
{
    return QStringLiteral("INSERT INTO exam_objectives (exam, objective, weight) VALUES (?, ?, ?)");
}

QString examObjectivesQuery()
{
    return QStringLiteral("SELECT objective, weight FROM exam_objectives WHERE exam = ? ORDER BY rowid");
}

QString questionsWithoutObjectiveQuery(const QString &keyTable)
{
    return QStringLiteral("SELECT %1.ID FROM %1 WHERE EXISTS (SELECT 1 FROM question_objectives"
                          " WHERE exam = ? AND trim(objective) <> '') AND NOT EXISTS (SELECT 1 FROM"
                          " question_objectives WHERE exam = ? AND ID = %1.ID AND trim(objective) <> '')"
                          " ORDER BY %1.ID")
        .arg(keyTable);
}

QString storeScheduleStatement()
{
    return QStringLiteral("INSERT OR REPLACE INTO study_schedule (candidate, exam, ID, stability, difficulty,"
                          " last_review, due) VALUES (?, ?, ?, ?, ?, ?, ?)");
}

QString scheduleStateQuery()
{
    return QStringLiteral("SELECT stability, difficulty, last_review, due FROM study_schedule"
                          " WHERE candidate = ? AND exam = ? AND ID = ?");
}

QString dueCountQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    // The answer sheet is looked up in the order of the IDs, which the engine
    // sorts the list into: far quicker than in the order of the due dates.
    return QStringLiteral("SELECT count(*) FROM %1 WHERE ID IN (SELECT ID FROM study_schedule WHERE %2)")
        .arg(sheet, dueCondition());
}

QString dueQuestionsQuery(int n)
{
    const QString sheet = bank::answerSheetTable(n);
    if (sheet.isEmpty())
        return {};
    return QStringLiteral("SELECT ID FROM study_schedule WHERE %2"
                          " AND EXISTS (SELECT 1 FROM %1 WHERE %1.ID = study_schedule.ID) ORDER BY due, ID LIMIT ?")
        .arg(sheet, dueCondition());
}

QString clearDrawStatement()
{
    return QStringLiteral("DELETE FROM tblRandom");
}

QString appendDrawStatement()
{
    return QStringLiteral("INSERT INTO tblRandom (sl_no, ID) VALUES (?, ?)");
}

QString drawQuery()
{
    return QStringLiteral("SELECT ID FROM tblRandom ORDER BY sl_no, rowid");
}

QString drawnWithoutKeyQuery(int n)
{
    const QString key = bank::answerKeyTable(n);
    if (key.isEmpty())
        return {};
    return QStringLiteral("SELECT tblRandom.ID FROM tblRandom LEFT JOIN %1 ON %1.ID = tblRandom.ID"
                          " WHERE %1.ID IS NULL ORDER BY tblRandom.sl_no")
        .arg(key);
}

QString clearShownAnswerStatement()
{
    return QStringLiteral("DELETE FROM showans");
}

QString appendShownAnswerStatement()
{
    return QStringLiteral("INSERT INTO showans (id) VALUES (?)");
}

QString answerKeyQuery(int n)
{
    const QString key = bank::answerKeyTable(n);
    if (key.isEmpty())
        return {};
    return QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(QString::fromLatin1(kQuestionFields), key);
}

QString testInformationQuery()
{
    return QStringLiteral("SELECT test_name, author_name, copyright_date, test_description,"
                          " test_disclaimer, number_of_questions FROM [Test Information] ORDER BY rowid");
}

} // namespace statements
