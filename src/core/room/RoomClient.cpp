/*
 * Brings a training room's newest published bank into a local cache folder, and sends the attempts
 * waiting in a bank's outbox back to the room. readRoom and connectToJoin check and reach the
 * server. fetchNewest asks the room for its newest version and uses readCache's version,
 * unfinished flag and login to choose among three paths: keep the cache, keep an older version for
 * an unfinished exam, or fetch. A fetch makes the cache file when there is none, writes the
 * pictures, then replaces the bank's tables through a BankConnection of its own. sendWaiting reads
 * attempts with readWaiting, stores each on the server in its own transaction, and only then
 * removes it from the outbox.
 */
#include "core/room/RoomClient.h"

#include "core/db/BankSchema.h"
#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"
#include "core/exam/ExamOptions.h"
#include "core/room/PgConnection.h"
#include "core/room/RoomSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <memory>
#include <vector>

namespace room {

Result<RoomInfo> readRoom(PgConnection &server)
{
    // The schema is looked for first, so a database without a room gets its own message instead of
    // an error about a missing table.
    const Result<PgRows> exists = server.exec(schemaExistsQuery());
    if (!exists)
        return Failure{exists.error()};
    // libpq gives a boolean as the text "t" or "f", so only "t" means the corvantis schema is
    // there.
    if (exists->text(0, 0) != QLatin1String("t"))
        return Failure{QStringLiteral("The database %1 holds no training room.").arg(server.database())};
    const Result<PgRows> rows = server.exec(roomQuery());
    if (!rows)
        return Failure{
            QStringLiteral("The training room in %1 cannot be read: %2").arg(server.database(), rows.error())};
    // The room table is meant to hold exactly one row; none, or more than one, is reported as a
    // damaged room.
    if (rows->count() != 1)
        return Failure{
            QStringLiteral("The training room in %1 is damaged: its version is not recorded.").arg(server.database())};
    const RoomInfo info{int(rows->number(0, 0)), rows->text(0, 1)};
    // An older room is accepted; only a room whose version is above kSchemaVersion is refused,
    // since this program cannot know its tables.
    if (info.schemaVersion > kSchemaVersion)
        return Failure{QStringLiteral("The training room in %1 was made by a newer Corvantis (room version %2; "
                                      "this program knows version %3). Please update Corvantis.")
                           .arg(server.database())
                           .arg(info.schemaVersion)
                           .arg(kSchemaVersion)};
    return info;
}

namespace {

// What libpq says when the server did not take the connection in time, or
// had no room for it: both pass once the rush is over.
bool isBusy(const QString &failure)
{
    // Matched as substrings of libpq's message text. Any other failure, such as a refused password
    // or an unknown host, counts as not busy and ends the join at once.
    return failure.contains(QLatin1String("timeout expired")) || failure.contains(QLatin1String("too many clients"));
}

} // namespace

Result<std::unique_ptr<PgConnection>> connectToJoin(const QString &address, const QString &password, int timeoutSeconds,
                                                    int tries, PgConnection::Refusal *refusal)
{
    QElapsedTimer waited;
    waited.start();
    // The loop ends only through one of its returns: success, a failure that is not busy, or the
    // last of the given tries.
    for (int tried = 1;; ++tried) {
        // Each try is allowed longer: a server behind with its logins still
        // spends its time on those whose program gave up, so a try as short
        // as the last would only keep it behind.
        Result<std::unique_ptr<PgConnection>> server =
            PgConnection::open(address, password, timeoutSeconds * (2 * tried - 1), refusal);
        // Success, or a failure that waiting would not cure, goes back to the caller unchanged,
        // along with any refusal that open filled in.
        if (server || !isBusy(server.error()))
            return server;
        // The last failure is returned with the number of tries and the whole time spent, waits
        // included. For example, with 10 seconds and 2 tries, the second try allows 30 seconds.
        if (tried == tries)
            return Failure{QStringLiteral("%1 (tried %2 times in %3 seconds: the server is too busy or out of reach)")
                               .arg(server.error())
                               .arg(tries)
                               .arg(waited.elapsed() / 1000)};
        // Up to half the first try's time, not the same for everyone: the class comes back spread out.
        QThread::msleep(QRandomGenerator::global()->bounded(quint32(timeoutSeconds) * 500 + 1));
    }
}

namespace {

QString bankPathIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(bank::kDatabaseFileName));
}

// A connection of its own to a bank file, removed when it goes.
class BankConnection
{
public:
    // A fresh UUID in the name keeps each instance's entry in Qt's connection list apart from
    // every other, including others open on the same file.
    explicit BankConnection(const QString &path)
        : m_name(QStringLiteral("room-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // SQLite waits up to 5000 ms for another connection's lock before failing with "database
        // is locked".
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(path);
    }
    // Qt's removeDatabase expects every QSqlDatabase copy and QSqlQuery on the connection to be
    // gone. The callers here end those before the BankConnection is destroyed.
    ~BankConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    BankConnection(const BankConnection &) = delete;
    BankConnection &operator=(const BankConnection &) = delete;

    // false: only hands back the registered connection and never opens it; open does that.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    Result<void> open(const QString &path)
    {
        QSqlDatabase connection = db();
        if (!connection.open())
            return Failure{QStringLiteral("%1 cannot be opened: %2").arg(path, sqlErrorText(connection.lastError()))};
        return {};
    }

    // Values are bound by position, in the order of the statement's ? marks.
    Result<void> run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db());
        if (!query.prepare(sql))
            return Failure{sqlErrorText(query.lastError())};
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            return Failure{sqlErrorText(query.lastError())};
        return {};
    }

private:
    QString m_name;
};

// A new, empty bank with the tables of a room's cache, renamed into place whole.
Result<void> createCache(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return Failure{QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder))};
    // The new bank is built under a dot-prefixed temporary name in the same folder. The real name
    // therefore appears only once every table is made. A leftover from an earlier failed try is
    // removed first.
    const QString temporary = QDir(folder).filePath(QStringLiteral(".%1.new").arg(bank::kDatabaseFileName));
    QFile::remove(temporary);
    Result<void> made;
    {
        BankConnection cache(temporary);
        made = cache.open(temporary);
        // One transaction: one wait for the disk instead of one a table.
        if (made && !cache.db().transaction())
            made = Failure{sqlErrorText(cache.db().lastError())};
        QStringList statements = bank::createStatements();
        statements += statements::programTableStatements();
        statements += statements::roomCacheStatements();
        for (const QString &sql : std::as_const(statements)) {
            if (!made)
                break;
            made = cache.run(sql);
        }
        if (made && !cache.db().commit())
            made = Failure{sqlErrorText(cache.db().lastError())};
    }
    // On either failure the temporary file is removed, so no partial bank is left behind. The
    // message says "rename failed" when the tables were made and only the rename went wrong.
    if (!made || !QFile::rename(temporary, bankPathIn(folder))) {
        QFile::remove(temporary);
        return Failure{
            QStringLiteral("The room's bank cannot be made in %1: %2")
                .arg(QDir::toNativeSeparators(folder), made ? QStringLiteral("rename failed") : made.error())};
    }
    return {};
}

// Where a picture of the room goes: inside the cache folder, never outside it.
Result<QString> picturePath(const QString &folder, const QString &name)
{
    // Backslashes are turned into slashes and ".." is resolved before the check. For example,
    // folder "/c/x" with name "a/../../y.png" cleans to "/c/y.png", which does not start with
    // "/c/x/" and is refused, while "pics\p.png" becomes "/c/x/pics/p.png".
    const QString root = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + QString(name).replace(QLatin1Char('\\'), '/'));
    // The folder itself counts as outside, since the path has to begin with the folder followed by
    // a slash.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || !path.startsWith(root + QLatin1Char('/')))
        return Failure{QStringLiteral("The room sent a picture named %1, which is no name inside a folder.").arg(name)};
    return path;
}

Result<void> writePictures(PgConnection &server, int version, const QString &folder)
{
    // One query brings every picture of the version, with each name and its bytes.
    const Result<PgRows> pictures = server.exec(picturesQuery(), {version});
    if (!pictures)
        return Failure{pictures.error()};
    // Every picture is written before the first is committed: the disk then
    // takes them in one go, not one wait a picture.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int row = 0; row < pictures->count(); ++row) {
        const Result<QString> path = picturePath(folder, pictures->text(row, 0));
        if (!path)
            return Failure{path.error()};
        // Subfolders named in a picture's name are made here; if one cannot be made, the open
        // below fails and reports it.
        QDir().mkpath(QFileInfo(*path).absolutePath());
        auto &file = files.emplace_back(std::make_unique<QSaveFile>(*path));
        // QSaveFile writes to a temporary file, so nothing is replaced yet. Returning early drops
        // every uncommitted QSaveFile, and a dropped QSaveFile leaves its target untouched.
        if (!file->open(QIODevice::WriteOnly) || file->write(pictures->bytes(row, 1)) < 0 || !file->flush())
            return Failure{QStringLiteral("%1 cannot be written: %2").arg(*path, file->errorString())};
    }
    for (const std::unique_ptr<QSaveFile> &file : files) {
        // commit renames each temporary file over its target. A failure part way leaves the
        // pictures committed before it in place.
        if (!file->commit())
            return Failure{QStringLiteral("%1 cannot be written: %2").arg(file->fileName(), file->errorString())};
    }
    return {};
}

QVariant textOrNull(const PgRows &rows, int row, int column)
{
    // A null carries the column's type, so the bound parameter stays a typed NULL and not an
    // invalid value.
    return rows.isNull(row, column) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(rows.text(row, column));
}

QVariant numberOrNull(const PgRows &rows, int row, int column)
{
    return rows.isNull(row, column) ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(rows.number(row, column));
}

// Replaces the bank's questions and test information with the version's, and
// records the version and the login, in one transaction.
Result<void> replaceBank(BankConnection &cache, const PgRows &questions, const PgRows &information, int version,
                         const QString &login)
{
    // The insert is built once with %1 left in place for the table name. For 3 columns a, b, c it
    // reads "INSERT INTO %1 (a, b, c) VALUES (?, ?, ?)".
    const QStringList columns = bank::questionColumns();
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                               .arg(QStringLiteral("%1"), columns.join(QStringLiteral(", ")),
                                    QStringLiteral(", ?").repeated(columns.size() - 1));
    QSqlDatabase db = cache.db();
    if (!db.transaction())
        return Failure{sqlErrorText(db.lastError())};
    Result<void> done;
    // step runs a statement only while nothing has failed, so done keeps the first failure and the
    // rest are skipped.
    const auto step = [&](const QString &sql, const QVariantList &values = {}) {
        if (done)
            done = cache.run(sql, values);
    };
    // Both of each exam's tables are emptied, along with the test information and the draw and
    // shown-answer state that belong to the old questions.
    for (int exam : bank::kExamNumbers) {
        step(QStringLiteral("DELETE FROM %1").arg(bank::answerSheetTable(exam)));
        step(QStringLiteral("DELETE FROM %1").arg(bank::answerKeyTable(exam)));
    }
    step(QStringLiteral("DELETE FROM %1").arg(bank::quoted(QString::fromLatin1(bank::kTestInformationTable))));
    step(statements::clearDrawStatement());
    step(statements::clearShownAnswerStatement());

    // One prepared statement a table: a large bank is written in seconds.
    QHash<QString, QSqlQuery> prepared;
    const auto insertRow = [&](const QString &table, const QVariantList &values) {
        if (!done)
            return;
        // The first row for a table prepares its insert; every later row only binds values and
        // executes again.
        auto found = prepared.find(table);
        if (found == prepared.end()) {
            found = prepared.insert(table, QSqlQuery(db));
            if (!found->prepare(insert.arg(table))) {
                done = Failure{sqlErrorText(found->lastError())};
                return;
            }
        }
        for (int i = 0; i < values.size(); ++i)
            found->bindValue(i, values[i]);
        if (!found->exec())
            done = Failure{sqlErrorText(found->lastError())};
    };
    // The four correctanswer columns follow one another, starting at this index; numberOrNull
    // reads them and column 0 as numbers.
    const int marks = int(columns.indexOf(QStringLiteral("correctanswer1")));
    for (int row = 0; row < questions.count() && done; ++row) {
        // The questions query selects exam first, so row column 0 is the exam and bank column c is
        // read from query column c+1.
        const int exam = int(questions.number(row, 0));
        QVariantList key;
        for (int column = 0; column < columns.size(); ++column) {
            const bool number = column == 0 || (column >= marks && column < marks + 4);
            key.append(number ? numberOrNull(questions, row, column + 1) : textOrNull(questions, row, column + 1));
        }
        // The answer sheet is the key's row with all four marks set to 0, so the candidate starts
        // with nothing marked.
        QVariantList sheet = key;
        for (int k = 0; k < 4; ++k)
            sheet[marks + k] = 0;
        insertRow(bank::answerKeyTable(exam), key);
        insertRow(bank::answerSheetTable(exam), sheet);
    }
    // At most one row of test information is stored; a version without one leaves the table empty.
    if (information.count() > 0) {
        QVariantList values;
        for (int column = 0; column < bank::testInformationColumns().size(); ++column)
            values.append(textOrNull(information, 0, column));
        step(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                 .arg(bank::quoted(QString::fromLatin1(bank::kTestInformationTable)),
                      bank::testInformationColumns().join(QStringLiteral(", ")),
                      QStringLiteral(", ?").repeated(values.size() - 1)),
             values);
    }
    // The version and login are written in the same transaction as the questions, so readCache
    // never sees a version without its questions.
    step(statements::setRoomVersionStatement(), {version});
    step(statements::setRoomLoginStatement(), {login});
    // The prepared queries are ended before the commit or rollback, so none is still active on the
    // connection when the transaction ends.
    prepared.clear();
    if (done && !db.commit())
        done = Failure{sqlErrorText(db.lastError())};
    // A failure anywhere, the commit included, rolls back, and the bank keeps its earlier tables.
    if (!done)
        db.rollback();
    return done;
}

struct CacheRow {
    int version = 0;
    bool unfinished = false;
    QString login;
};

// nullopt when the bank file is missing, when it cannot be read, or when it has no room version
// row.
std::optional<CacheRow> readCache(const QString &folder)
{
    const QString path = bankPathIn(folder);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<CacheRow> found;
    Database cache(path);
    (void)cache.readOnly([&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery version(statements::roomCacheQuery(), db);
        if (!version.next())
            return {};
        QSqlQuery progress(statements::lastProgressQuery(), db);
        // unfinished is true when lastProgressQuery gives any row at all.
        found = CacheRow{version.value(0).toInt(), progress.next(), version.value(1).toString()};
        return {};
    });
    return found;
}

} // namespace

int cachedVersion(const QString &cacheFolder)
{
    const std::optional<CacheRow> cache = readCache(cacheFolder);
    return cache ? cache->version : 0;
}

Result<void> useLogin(const QString &cacheFolder, const QString &login)
{
    const QString path = bankPathIn(cacheFolder);
    BankConnection cache(path);
    if (Result<void> opened = cache.open(path); !opened)
        return opened;
    return cache.run(statements::setRoomLoginStatement(), {login});
}

Result<Fetched> fetchNewest(PgConnection &server, const QString &cacheFolder, const QString &login)
{
    // The room and its newest version in one round trip; readRoom says why when that fails.
    const Result<PgRows> newest = server.exec(roomAndNewestQuery());
    // Any doubt (a failed query, no room row, or a newer room) is explained by readRoom. If
    // readRoom finds nothing wrong, the room changed between the two reads.
    if (!newest || newest->count() != 1 || newest->number(0, 0) > kSchemaVersion) {
        const Result<RoomInfo> info = readRoom(server);
        return Failure{
            !info     ? info.error()
            : !newest ? newest.error()
                      : QStringLiteral("The training room in %1 changed while it was read.").arg(server.database())};
    }
    // The LATERAL join gives one row even when no version is published, with a null version.
    if (newest->isNull(0, 1))
        return Failure{
            QStringLiteral("No bank has been published in the training room %1 yet.").arg(server.database())};
    Fetched fetched{int(newest->number(0, 1)), int(newest->number(0, 2)), false, false};
    const bool withPictures = newest->number(0, 3) > 0;

    std::optional<CacheRow> cache = readCache(cacheFolder);
    // An unfinished exam keeps the cache's own version, whether it is older or newer than the
    // room's. For example, cache 4 with an unfinished exam and room 5 gives version 4 with
    // keptForUnfinished set.
    if (cache && cache->version != fetched.version && cache->unfinished) {
        fetched.version = cache->version;
        fetched.keptForUnfinished = true;
    } else if (!cache || cache->version != fetched.version) {
        if (!cache) {
            if (Result<void> made = createCache(cacheFolder); !made)
                return Failure{made.error()};
        }
        // All server reads and the picture writing happen before the bank is touched, so a failed
        // read leaves the questions as they were.
        const Result<PgRows> questions = server.exec(questionsQuery(), {fetched.version});
        if (!questions)
            return Failure{questions.error()};
        const Result<PgRows> information = server.exec(testInformationQuery(), {fetched.version});
        if (!information)
            return Failure{information.error()};
        if (withPictures) {
            if (Result<void> written = writePictures(server, fetched.version, cacheFolder); !written)
                return Failure{written.error()};
        }
        const QString path = bankPathIn(cacheFolder);
        BankConnection bank(path);
        Result<void> replaced = bank.open(path);
        if (replaced)
            replaced = replaceBank(bank, *questions, *information, fetched.version, login);
        if (!replaced)
            return Failure{QStringLiteral("The room's bank could not be stored in %1: %2")
                               .arg(QDir::toNativeSeparators(path), replaced.error())};
        fetched.changed = true;
    }
    // A fetch recorded the login with the version; a cache kept as it was records it only when it changed.
    if (!fetched.changed && cache->login != login) {
        if (Result<void> used = useLogin(cacheFolder, login); !used)
            return Failure{used.error()};
    }
    return fetched;
}

namespace {

struct Waiting {
    qint64 attempt = 0;
    QVariantList values;  // as addAttemptStatement binds them
    QVariantList answers; // attempt, position, question_id, correct for each question
};

Result<QList<Waiting>> readWaiting(Database &bank, const QString &login)
{
    QList<Waiting> waiting;
    const Result<void> read = bank.readOnly([&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery attempts(db);
        // Column 0 is the outbox row's id, columns 1 to 11 are the attempt as addAttemptStatement
        // takes it, and the exam options begin at column 12.
        attempts.prepare(statements::waitingAttemptsQuery());
        attempts.addBindValue(login);
        if (!attempts.exec())
            return Failure{sqlErrorText(attempts.lastError())};
        while (attempts.next()) {
            Waiting attempt;
            attempt.attempt = attempts.value(0).toLongLong();
            for (int column = 1; column < 12; ++column)
                attempt.values.append(attempts.value(column));
            // values[10] is column 11, the passed flag, sent as the text "true" or "false" for the
            // boolean column.
            attempt.values[10] = attempts.value(11).toInt() != 0 ? QStringLiteral("true") : QStringLiteral("false");
            // How it was taken: the options that differ, and whether it was study-mode practice.
            const ExamOptions options = examoptions::fromRow(attempts, 12);
            // These two make 13 values, one for each of $1 to $13 in addAttemptStatement.
            attempt.values << examoptions::differences(options)
                           << (options.studyMode ? QStringLiteral("true") : QStringLiteral("false"));
            QSqlQuery answers(db);
            answers.prepare(statements::attemptAnswersQuery());
            answers.addBindValue(attempt.attempt);
            if (!answers.exec())
                return Failure{sqlErrorText(answers.lastError())};
            // Four values a question: the attempt's id (its first value), the position counted
            // from 1, the question id and correct. So 20 answers make 80 values.
            for (int position = 1; answers.next(); ++position)
                attempt.answers << attempts.value(1) << position << answers.value(0)
                                << (answers.value(1).toInt() != 0 ? QStringLiteral("true") : QStringLiteral("false"));
            waiting.append(attempt);
        }
        return {};
    });
    if (!read)
        return Failure{QStringLiteral("The results waiting to be sent cannot be read from %1: %2")
                           .arg(bank.describedLocation(), read.error())};
    return waiting;
}

} // namespace

Result<int> sendWaiting(PgConnection &server, Database &bank, const QString &login)
{
    const Result<QList<Waiting>> waiting = readWaiting(bank, login);
    if (!waiting)
        return Failure{waiting.error()};
    int sent = 0;
    for (const Waiting &attempt : *waiting) {
        // Each attempt is stored in a transaction of its own, so a failure keeps every attempt
        // sent before it.
        const Result<void> stored = server.inTransaction([&]() -> Result<void> {
            const Result<PgRows> added = server.exec(addAttemptStatement(), attempt.values);
            if (!added)
                return Failure{added.error()};
            // Stored already by a send whose reply was lost: its answers came with it.
            if (added->affected() == 0 || attempt.answers.isEmpty())
                return {};
            const Result<PgRows> answers =
                server.exec(addAttemptAnswersStatement(int(attempt.answers.size() / 4)), attempt.answers);
            if (!answers)
                return Failure{answers.error()};
            return {};
        });
        if (!stored)
            return Failure{QStringLiteral("A result could not be sent to the training room: %1").arg(stored.error())};
        // The outbox row goes only after the server transaction succeeded. If this removal fails,
        // the next send finds the attempt stored and adds nothing.
        if (Result<void> removed = bank.exec(statements::removeFromOutboxStatement(), {attempt.attempt}); !removed)
            return Failure{removed.error()};
        ++sent;
    }
    return sent;
}

Result<int> waitingCount(Database &bank)
{
    int count = 0;
    const Result<void> read = bank.readOnly([&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery query(statements::waitingCountQuery(), db);
        // A count query gives one row; none means the query failed, and lastError says why.
        if (!query.next())
            return Failure{sqlErrorText(query.lastError())};
        count = query.value(0).toInt();
        return {};
    });
    if (!read)
        return Failure{read.error()};
    return count;
}

} // namespace room
