#include "core/db/BankCheck.h"

#include "core/db/BankSchema.h"
#include "core/db/ExamTables.h"
#include "core/db/ExhibitPath.h"
#include "core/db/Objectives.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace bank {

QString CheckProblem::text() const
{
    QString where;
    if (exam != 0 && id)
        where = QStringLiteral("exam %1, ID %2: ").arg(exam).arg(*id);
    else if (exam != 0)
        where = QStringLiteral("exam %1: ").arg(exam);
    else if (id)
        where = QStringLiteral("ID %1: ").arg(*id);
    const QString prefix = severity == Severity::Warning ? QStringLiteral("warning: ") : QString();
    return prefix + where + message;
}

namespace {

const QByteArray kSqliteMagic("SQLite format 3\0", 16);

// One question row as far as the check needs it.
struct Row {
    bool fine = false; // passed the check the engine makes as it reads; marks and type not read
    qint64 id = 0;
    QVariant marks[4];
    QString diagram;
    QString type;
};

class Checker
{
public:
    Checker(const QString &path, int questionsPerExam, const PictureReader &readPicture, const ProblemSink &sink)
        : m_path(path)
        , m_folder(QFileInfo(path).absoluteDir())
        , m_questionsPerExam(questionsPerExam)
        , m_readPicture(readPicture)
        , m_sink(sink)
    {
    }

    CheckReport run(const QSqlDatabase &db);

private:
    void problem(int exam, std::optional<qint64> id, const QString &message,
                 CheckProblem::Severity severity = CheckProblem::Severity::Error)
    {
        ++m_report.found;
        m_sink(CheckProblem{severity, exam, id, message});
    }

    // Table names as stored, by their lower-case form; false when the catalogue is unreadable.
    bool readCatalogue(const QSqlDatabase &db);
    // The stored name of a required table whose fields are all present; empty otherwise.
    QString checkTable(const QSqlDatabase &db, const TableSchema &table, int exam);
    bool startRows(QSqlQuery &query, int exam, const QString &table, bool isKey);
    bool nextRow(QSqlQuery &query, int exam, const QString &table, Row &row, bool &failed);
    void checkExam(const QSqlDatabase &db, int exam, const QString &sheet, const QString &key);
    void checkKeyRow(int exam, const Row &row, const QString &key);
    void checkSheetRow(int exam, const Row &row, const QString &sheet, const QString &keyDiagram);
    void checkMarks(int exam, const Row &row, const QString &table);
    void checkExhibit(int exam, qint64 id, const QString &file);
    void checkObjectives(const QSqlDatabase &db, int exam, const QString &key);
    void checkTestInformation(const QSqlDatabase &db, const QString &table);

    QString m_path;
    QDir m_folder;
    int m_questionsPerExam;
    PictureReader m_readPicture;
    ProblemSink m_sink;
    QHash<QString, QString> m_tables;
    QHash<QString, QString> m_imageProblems; // exhibit file -> problem text, empty when fine
    CheckReport m_report;
};

CheckReport Checker::run(const QSqlDatabase &db)
{
    if (!readCatalogue(db))
        return m_report;

    QMap<QString, QString> present; // required name -> stored name, for complete tables
    for (const TableSchema &table : requiredTables()) {
        int exam = 0;
        for (int n : kExamNumbers) {
            if (table.name == answerSheetTable(n) || table.name == answerKeyTable(n))
                exam = n;
        }
        const QString stored = checkTable(db, table, exam);
        if (!stored.isEmpty())
            present.insert(table.name, stored);
    }

    for (int exam : kExamNumbers) {
        const QString sheet = present.value(answerSheetTable(exam));
        const QString key = present.value(answerKeyTable(exam));
        if (!sheet.isEmpty() && !key.isEmpty()) {
            checkExam(db, exam, sheet, key);
            checkObjectives(db, exam, key);
        }
    }

    const QString information = present.value(QString::fromLatin1(kTestInformationTable));
    if (!information.isEmpty())
        checkTestInformation(db, information);
    return m_report;
}

bool Checker::readCatalogue(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        problem(0, {},
                QStringLiteral("\"%1\" cannot be read: %2")
                    .arg(QDir::toNativeSeparators(m_path), sqlErrorText(query.lastError())));
        return false;
    }
    while (query.next()) {
        const QString name = query.value(0).toString();
        m_tables.insert(name.toLower(), name);
    }
    return true;
}

QString Checker::checkTable(const QSqlDatabase &db, const TableSchema &table, int exam)
{
    const QString stored = m_tables.value(table.name.toLower());
    if (stored.isEmpty()) {
        problem(exam, {}, QStringLiteral("table \"%1\" is missing").arg(table.name));
        return {};
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(stored)))) {
        problem(exam, {},
                QStringLiteral("table \"%1\" cannot be read: %2").arg(table.name, sqlErrorText(query.lastError())));
        return {};
    }
    QSet<QString> fields;
    while (query.next())
        fields.insert(query.value(1).toString().toLower());
    bool complete = true;
    for (const QString &column : table.columns) {
        if (!fields.contains(column.toLower())) {
            problem(exam, {}, QStringLiteral("table \"%1\" has no field %2").arg(table.name, column));
            complete = false;
        }
    }
    return complete ? stored : QString();
}

// The rows in ID order. The engine marks the rows that certainly pass (a whole
// ID, marks that are 0 or 1, a type and marks that agree; in an answer sheet no
// mark), so that only the other rows are read field by field: the check of a
// large bank is mostly the engine's reading.
bool Checker::startRows(QSqlQuery &query, int exam, const QString &table, bool isKey)
{
    query.setForwardOnly(true);
    const QString marks = QStringLiteral("correctanswer1 + correctanswer2 + correctanswer3 + correctanswer4");
    QString fine = QStringLiteral("typeof(ID) = 'integer'");
    for (int k = 1; k <= 4; ++k)
        fine += isKey ? QStringLiteral(" AND correctanswer%1 IN (0, 1)").arg(k)
                      : QStringLiteral(" AND correctanswer%1 = 0").arg(k);
    if (isKey)
        fine += QStringLiteral(" AND ((question_type = 'single_answer' AND %1 = 1)"
                               " OR (question_type = 'multiple_answer' AND %1 >= 1))")
                    .arg(marks);
    const QString sql = QStringLiteral("SELECT ID, ifnull(%1, 0), diagram1, correctanswer1, correctanswer2,"
                                       " correctanswer3, correctanswer4, question_type FROM %2 ORDER BY ID")
                            .arg(fine, quoted(table));
    if (!query.exec(sql)) {
        problem(exam, {},
                QStringLiteral("table \"%1\" cannot be read: %2").arg(table, sqlErrorText(query.lastError())));
        return false;
    }
    return true;
}

// The table's next row with a numeric ID (a row without one is a problem of
// its own); false at the end, and with failed set when the table cannot be read on.
bool Checker::nextRow(QSqlQuery &query, int exam, const QString &table, Row &row, bool &failed)
{
    while (query.next()) {
        row.fine = query.value(1).toInt() == 1;
        if (row.fine) {
            row.id = query.value(0).toLongLong();
            const QVariant diagram = query.value(2);
            row.diagram = diagram.isNull() ? QString() : diagram.toString().trimmed();
            return true;
        }
        bool numeric = false;
        const qint64 id = query.value(0).toLongLong(&numeric);
        if (query.value(0).isNull() || !numeric) {
            problem(exam, {},
                    QStringLiteral("a row of %1 has no numeric ID (\"%2\")").arg(table, query.value(0).toString()));
            continue;
        }
        row.id = id;
        for (int k = 0; k < 4; ++k)
            row.marks[k] = query.value(3 + k);
        row.diagram = query.value(2).toString().trimmed();
        row.type = query.value(7).toString().trimmed();
        return true;
    }
    if (query.lastError().isValid()) {
        problem(exam, {},
                QStringLiteral("table \"%1\" cannot be read: %2").arg(table, sqlErrorText(query.lastError())));
        failed = true;
    }
    query.finish();
    return false;
}

// A mark that is 0 or 1 gives that number; anything else -1.
int markValue(const QVariant &mark)
{
    if (mark.isNull())
        return -1;
    bool numeric = false;
    const double value = mark.toDouble(&numeric);
    if (!numeric || (value != 0.0 && value != 1.0))
        return -1;
    return static_cast<int>(value);
}

void Checker::checkMarks(int exam, const Row &row, const QString &table)
{
    for (int k = 0; k < 4; ++k) {
        const QVariant &mark = row.marks[k];
        if (markValue(mark) >= 0)
            continue;
        const QString shown = mark.isNull() ? QStringLiteral("Null") : QStringLiteral("\"%1\"").arg(mark.toString());
        problem(exam, row.id, QStringLiteral("correctanswer%1 is %2 in %3, not 0 or 1").arg(k + 1).arg(shown, table));
    }
}

void Checker::checkExhibit(int exam, qint64 id, const QString &file)
{
    auto known = m_imageProblems.constFind(file);
    if (known == m_imageProblems.constEnd()) {
        const QString normal = QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const Result<QString> inside = exhibitPathIn(m_folder.path(), file);
        QString trouble;
        if (!QDir::isAbsolutePath(normal) && !QFileInfo::exists(m_folder.filePath(normal)))
            trouble = QStringLiteral("exhibit \"%1\" not found").arg(file);
        else if (!inside)
            trouble = QStringLiteral("exhibit refused: %1").arg(inside.error());
        else if (const Result<void> read = m_readPicture(*inside); !read)
            trouble = QStringLiteral("exhibit \"%1\" cannot be read as an image: %2").arg(file, read.error());
        if (m_imageProblems.size() >= 4096) // a bank naming a picture per question: memory stays bounded
            m_imageProblems.clear();
        known = m_imageProblems.insert(file, trouble);
    }
    if (!known->isEmpty())
        problem(exam, id, *known);
}

void Checker::checkKeyRow(int exam, const Row &row, const QString &key)
{
    if (row.fine) {
        if (!row.diagram.isEmpty())
            checkExhibit(exam, row.id, row.diagram);
        return;
    }
    checkMarks(exam, row, key);
    int marked = 0;
    for (const QVariant &mark : row.marks)
        marked += markValue(mark) == 1 ? 1 : 0;
    if (row.type.compare(QLatin1String("single_answer"), Qt::CaseInsensitive) == 0 && marked != 1)
        problem(exam, row.id, QStringLiteral("single-answer question has %1 correct marks in %2").arg(marked).arg(key));
    else if (marked == 0)
        problem(exam, row.id, QStringLiteral("question has no correct mark in %1").arg(key));
    if (!row.diagram.isEmpty())
        checkExhibit(exam, row.id, row.diagram);
}

// keyDiagram: the exhibit of the same question in the key, already checked.
void Checker::checkSheetRow(int exam, const Row &row, const QString &sheet, const QString &keyDiagram)
{
    if (row.fine) {
        if (!row.diagram.isEmpty() && keyDiagram != row.diagram)
            checkExhibit(exam, row.id, row.diagram);
        return;
    }
    checkMarks(exam, row, sheet);
    bool marked = false;
    for (const QVariant &mark : row.marks)
        marked = marked || markValue(mark) == 1;
    if (marked)
        problem(exam, row.id,
                QStringLiteral("answer sheet %1 has marks set; a bank is shipped with all marks 0").arg(sheet),
                CheckProblem::Severity::Warning);
    if (!row.diagram.isEmpty() && keyDiagram != row.diagram)
        checkExhibit(exam, row.id, row.diagram);
}

// Both tables are read side by side in the order of their IDs: each ID's rows
// in the key, then in the sheet, are checked before the next ID is read.
void Checker::checkExam(const QSqlDatabase &db, int exam, const QString &sheet, const QString &key)
{
    QSqlQuery keyQuery(db);
    QSqlQuery sheetQuery(db);
    if (!startRows(keyQuery, exam, key, true) || !startRows(sheetQuery, exam, sheet, false))
        return;
    bool failed = false;
    Row keyRow;
    Row sheetRow;
    bool inKey = nextRow(keyQuery, exam, key, keyRow, failed);
    bool inSheet = !failed && nextRow(sheetQuery, exam, sheet, sheetRow, failed);
    qint64 keyRows = 0;
    while (!failed && (inKey || inSheet)) {
        const qint64 id = !inSheet || (inKey && keyRow.id <= sheetRow.id) ? keyRow.id : sheetRow.id;
        int inKeyTimes = 0;
        int inSheetTimes = 0;
        QString keyDiagram;
        for (; inKey && keyRow.id == id; inKey = nextRow(keyQuery, exam, key, keyRow, failed)) {
            checkKeyRow(exam, keyRow, key);
            keyDiagram = keyRow.diagram;
            ++inKeyTimes;
        }
        for (; !failed && inSheet && sheetRow.id == id; inSheet = nextRow(sheetQuery, exam, sheet, sheetRow, failed)) {
            checkSheetRow(exam, sheetRow, sheet, keyDiagram);
            ++inSheetTimes;
        }
        keyRows += inKeyTimes;
        if (inKeyTimes > 1)
            problem(exam, id, QStringLiteral("ID appears %1 times in %2").arg(inKeyTimes).arg(key));
        if (inKeyTimes > 0 && inSheetTimes == 0)
            problem(exam, id, QStringLiteral("in %1 but not in %2").arg(key, sheet));
        if (inSheetTimes > 1)
            problem(exam, id, QStringLiteral("ID appears %1 times in %2").arg(inSheetTimes).arg(sheet));
        if (inSheetTimes > 0 && inKeyTimes == 0)
            problem(exam, id, QStringLiteral("in %1 but not in %2").arg(sheet, key));
    }
    if (failed)
        return;
    ++m_report.exams;
    m_report.questions += static_cast<int>(keyRows);
    if (keyRows < m_questionsPerExam) // more is fine: the draw takes what an exam asks for from any number
        problem(exam, {},
                QStringLiteral("%1 holds %2 questions, expected %3").arg(key).arg(keyRows).arg(m_questionsPerExam));
}

// Objectives are optional, but once some questions of an exam have one, a
// question without one would be left out of every score by objective; and
// an objective the exam's list does not name has no weight.
void Checker::checkObjectives(const QSqlDatabase &db, int exam, const QString &key)
{
    const Result<QList<objectives::ExamObjective>> listed = objectives::ofExam(db, exam);
    const Result<QHash<qint64, QString>> named = objectives::ofQuestions(db, exam);
    if (!listed || !named) {
        problem(exam, {}, listed ? named.error() : listed.error());
        return;
    }
    if (named->isEmpty())
        return;
    constexpr auto warning = CheckProblem::Severity::Warning;
    if (!listed->isEmpty()) {
        QSet<QString> names;
        for (const objectives::ExamObjective &objective : *listed)
            names.insert(objective.name);
        QList<qint64> ids = named->keys();
        std::sort(ids.begin(), ids.end());
        for (const qint64 id : std::as_const(ids)) {
            if (!names.contains(named->value(id)))
                problem(
                    exam, id,
                    QStringLiteral("objective \"%1\" is not in the exam's list of objectives").arg(named->value(id)),
                    warning);
        }
    }
    QSqlQuery without(db);
    without.setForwardOnly(true);
    without.prepare(statements::questionsWithoutObjectiveQuery(quoted(key)));
    without.addBindValue(exam);
    without.addBindValue(exam);
    if (!without.exec()) {
        problem(exam, {},
                QStringLiteral("the objectives of %1 cannot be read: %2").arg(key, sqlErrorText(without.lastError())));
        return;
    }
    // The first few by ID, then how many more: a large bank whose objectives
    // were begun on a few questions would otherwise list every other one.
    constexpr int kListed = 10;
    qint64 unlisted = 0;
    for (int listedCount = 0; without.next();) {
        if (listedCount++ < kListed)
            problem(exam, without.value(0).toLongLong(),
                    QStringLiteral("question has no objective, though other questions of the exam have one"), warning);
        else
            ++unlisted;
    }
    if (unlisted > 0)
        problem(exam, {},
                QStringLiteral("%1 more questions have no objective, though other questions of the exam have one")
                    .arg(unlisted),
                warning);
}

void Checker::checkTestInformation(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table))) || !query.next()) {
        problem(0, {}, QStringLiteral("table \"%1\" cannot be read: %2").arg(table, sqlErrorText(query.lastError())));
        return;
    }
    if (query.value(0).toLongLong() < 1)
        problem(0, {}, QStringLiteral("table \"%1\" has no rows").arg(QString::fromLatin1(kTestInformationTable)));
}

// Ok when the file is there and starts as an SQLite database does.
Result<void> checkFileKind(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return Failure{QStringLiteral("bank file \"%1\" not found").arg(shown)};
    if (!info.isFile())
        return Failure{QStringLiteral("\"%1\" is not a file").arg(shown)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("bank file \"%1\" cannot be read: %2").arg(shown, file.errorString())};
    if (!file.read(kSqliteMagic.size()).startsWith(kSqliteMagic))
        return Failure{QStringLiteral("\"%1\" is not an SQLite database file").arg(shown)};
    return {};
}

} // namespace

ProblemSink collectInto(QList<CheckProblem> &problems)
{
    return [&problems](const CheckProblem &problem) { problems.append(problem); };
}

CheckReport checkBankFile(const QString &path, int questionsPerExam, const PictureReader &readPicture,
                          const ProblemSink &sink)
{
    if (const Result<void> kind = checkFileKind(path); !kind) {
        sink(CheckProblem{CheckProblem::Severity::Error, 0, {}, kind.error()});
        return CheckReport{.found = 1};
    }

    const QString connection = QStringLiteral("bankcheck-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    CheckReport report;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        // Read-only through both the flag and the URI, so nothing, not even a
        // hot journal's roll-back, is written to the file. With no journal
        // beside it the file is also taken as unchanging, so that a bank in
        // WAL mode gets no -wal and -shm files made beside it.
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const bool journal = QFileInfo::exists(absolute + QStringLiteral("-wal"))
                             || QFileInfo::exists(absolute + QStringLiteral("-journal"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)
                           + (journal ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=ro&immutable=1")));
        if (!db.open()) {
            sink(CheckProblem{CheckProblem::Severity::Error,
                              0,
                              {},
                              QStringLiteral("\"%1\" cannot be opened: %2")
                                  .arg(QDir::toNativeSeparators(path), sqlErrorText(db.lastError()))});
            report.found = 1;
        } else {
            report = Checker(path, questionsPerExam, readPicture, sink).run(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return report;
}

} // namespace bank
