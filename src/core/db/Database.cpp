#include "core/db/Database.h"

#include "core/db/BankSchema.h"
#include "core/db/ExamTables.h"
#include "core/db/JetImport.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QByteArray kSqliteMagic("SQLite format 3\0", 16);

} // namespace

Database::Database(QString fileName)
    : m_fileName(std::move(fileName))
    , m_connectionName(QStringLiteral("bank-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    close();
}

QString Database::filePath() const
{
    return QDir::current().absoluteFilePath(m_fileName);
}

QString Database::describedLocation() const
{
    const QFileInfo info(QDir::current(), m_fileName);
    return QStringLiteral("%1 in the folder %2").arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

Result<void> Database::open()
{
    if (isOpen())
        return {};

    if (Result<void> header = checkFileHeader(); !header) {
        if (!isAccessFile() || !m_accessFileHandler)
            return header;
        const Result<void> converted = m_accessFileHandler(filePath());
        if (!converted)
            return converted.error().isEmpty() ? header : converted;
        // Converted in place: the new file is checked as any bank is.
        if (Result<void> again = checkFileHeader(); !again)
            return again;
    }

    // mode=rw: the engine must not make a new, empty file where none is.
    const QString path = filePath();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!db.open()) {
        const QString message = sqlErrorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return Failure{
            QStringLiteral("The question database %1 cannot be opened: %2").arg(describedLocation(), message)};
    }
    m_opened = identity();

    // Check everything before the first write, so a file that is no bank is left as it was.
    if (Result<void> complete = checkSchema(); !complete) {
        db = QSqlDatabase(); // let go of the handle before the connection is removed
        close();
        return complete;
    }

    // A mark written is a mark kept.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    m_waitsForDisk = true;
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));

    // The tables the program adds. A bank that cannot take them (read-only,
    // say) still opens for reading; what needs them says why it failed.
    for (const QString &statement : statements::programTableStatements())
        pragma.exec(statement);
    addIndexes();
    return {};
}

Result<void> Database::readOnly(const std::function<Result<void>(QSqlDatabase &)> &read) const
{
    if (Result<void> header = checkFileHeader(); !header)
        return header;
    const QString name = m_connectionName + QStringLiteral("-read-only");
    Result<void> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        db.setDatabaseName(QUrl::fromLocalFile(filePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
        if (!db.open())
            result = Failure{QStringLiteral("The question database %1 cannot be opened: %2")
                                 .arg(describedLocation(), sqlErrorText(db.lastError()))};
        else
            result = read(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// The indexes the program adds to a bank: the marked rows of each answer sheet
// (the mark reset visits only those) and, where the ID is not the row key, the
// IDs (the draw looks them up). A bank that cannot take them, read-only or
// locked, works without them.
void Database::addIndexes() const
{
    QSqlQuery query(connection());
    for (int exam : bank::kExamNumbers) {
        query.exec(statements::markedRowsIndexStatement(exam));
        if (!idIsRowKey(bank::answerSheetTable(exam)))
            query.exec(statements::idIndexStatement(exam));
    }
}

bool Database::idIsRowKey(const QString &table) const
{
    QSqlQuery info(connection());
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(bank::quoted(table))))
        return false;
    bool idKey = false;
    int keyColumns = 0;
    while (info.next()) {
        if (info.value(5).toInt() == 0)
            continue;
        ++keyColumns;
        idKey = info.value(1).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                && info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return idKey && keyColumns == 1;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Database::close()
{
    m_opened = {};
    m_lost.clear();
    m_prepared.clear(); // the statements go before their connection
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// Open, and still the file that was opened: what every write checks once before it writes.
Result<void> Database::readyToWrite()
{
    if (Result<void> opened = open(); !opened)
        return opened;
    return checkSameFile();
}

Result<void> Database::exec(const QString &sql, const QVariantList &values)
{
    if (Result<void> ready = readyToWrite(); !ready)
        return ready;
    waitForDisk(true);
    return run(sql, values);
}

Result<QSqlQuery *> Database::prepared(const QString &sql)
{
    if (const auto kept = m_prepared.find(sql); kept != m_prepared.end())
        return &kept->second;
    QSqlQuery query(connection());
    if (!query.prepare(sql))
        return Failure{sqlErrorText(query.lastError())};
    return &m_prepared.emplace(sql, std::move(query)).first->second;
}

Result<void> Database::run(const QString &sql, const QVariantList &values)
{
    const Result<QSqlQuery *> query = prepared(sql);
    if (!query)
        return Failure{
            QStringLiteral("The question database %1 refused a statement: %2").arg(describedLocation(), query.error())};
    QSqlQuery &statement = **query;
    for (const QVariant &value : values)
        statement.addBindValue(value);
    const bool done = statement.exec();
    const QSqlError error = statement.lastError();
    statement.finish(); // kept for the next use, holding nothing of the bank
    if (!done)
        return changeFailure(error);
    return {};
}

// The synchronous setting is the connection's and cannot change inside a
// transaction; a move that writes marks and one that stores only the
// progress ask for it in turn, so it is changed only when it differs.
void Database::waitForDisk(bool wait)
{
    if (m_inTransaction || wait == m_waitsForDisk)
        return;
    QSqlQuery(connection())
        .exec(wait ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
    m_waitsForDisk = wait;
}

Result<void> Database::execUnflushed(const QString &sql, const QVariantList &values)
{
    if (Result<void> ready = readyToWrite(); !ready)
        return ready;
    waitForDisk(false);
    return run(sql, values);
}

Result<void> Database::execInTransaction(const QList<Statement> &statementList)
{
    return inTransaction([&]() -> Result<void> {
        for (const Statement &statement : statementList) {
            if (Result<void> done = run(statement.sql, statement.values); !done)
                return done;
        }
        return {};
    });
}

Result<void> Database::inTransaction(const std::function<Result<void>()> &writes)
{
    if (m_inTransaction)
        return writes(); // part of the transaction already begun
    if (Result<void> ready = readyToWrite(); !ready)
        return ready;
    waitForDisk(true);
    if (Result<void> begun = run(QStringLiteral("BEGIN"), {}); !begun)
        return begun;
    m_inTransaction = true;
    const Result<void> written = writes();
    m_inTransaction = false;
    if (!written) {
        (void)run(QStringLiteral("ROLLBACK"), {});
        return written;
    }
    if (Result<void> committed = run(QStringLiteral("COMMIT"), {}); !committed) {
        (void)run(QStringLiteral("ROLLBACK"), {});
        return committed;
    }
    return {};
}

Database::FileIdentity Database::identity() const
{
    FileIdentity found;
#ifdef Q_OS_UNIX
    struct stat status {
    };
    if (::stat(QFile::encodeName(filePath()).constData(), &status) != 0)
        return found;
    found.device = quint64(status.st_dev);
    found.inode = quint64(status.st_ino);
#else
    // No inode here: the creation time tells a file put in the bank's place.
    const QFileInfo info(filePath());
    if (!info.exists())
        return found;
    found.created = info.birthTime().toMSecsSinceEpoch();
#endif
    found.exists = true;
    return found;
}

Result<void> Database::checkSameFile()
{
    if (!isOpen())
        return {};
    if (m_lost.isEmpty()) {
        const FileIdentity now = identity();
        if (now == m_opened)
            return {};
        m_lost = (now.exists ? QStringLiteral("The question database %1 was replaced by another file after the "
                                              "program opened it.")
                             : QStringLiteral("The question database %1 was deleted after the program opened it."))
                     .arg(describedLocation());
        // The log holds the old file's changes: into the old file with them,
        // so that the file now at the path never takes them for its own.
        QSqlQuery(connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return Failure{m_lost};
}

Result<void> Database::copyTo(const QString &fileName)
{
    if (Result<void> opened = open(); !opened)
        return opened;
    const QFileInfo target(QFileInfo(filePath()).absoluteDir(), fileName);
    QSqlQuery copy(connection());
    if (!copy.prepare(QStringLiteral("VACUUM INTO ?")))
        return changeFailure(copy.lastError());
    copy.addBindValue(target.absoluteFilePath());
    if (!copy.exec())
        return Failure{QStringLiteral("The question database could not be copied to %1 in the folder %2: %3")
                           .arg(target.fileName(), QDir::toNativeSeparators(target.absolutePath()),
                                sqlErrorText(copy.lastError()))};
    return {};
}

QString Database::savedCopyName(const QDateTime &at) const
{
    const QFileInfo bank(filePath());
    const QString stem =
        bank.completeBaseName() + QStringLiteral("-saved-") + at.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    const QString suffix = bank.suffix().isEmpty() ? QString() : QStringLiteral(".") + bank.suffix();
    QString name = stem + suffix;
    for (int n = 2; bank.absoluteDir().exists(name); ++n)
        name = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
    return name;
}

Failure Database::changeFailure(const QSqlError &error) const
{
    return {QStringLiteral("The question database %1 could not be changed: %2")
                .arg(describedLocation(), sqlErrorText(error))};
}

Result<void> Database::checkFileHeader() const
{
    QFile file(filePath());
    if (!file.exists())
        return Failure{QStringLiteral("The question database %1 was not found.").arg(describedLocation())};
    if (!file.open(QIODevice::ReadOnly))
        return Failure{
            QStringLiteral("The question database %1 cannot be read: %2").arg(describedLocation(), file.errorString())};
    const QByteArray head = file.read(32);
    if (head.isEmpty())
        return Failure{QStringLiteral("The question database %1 is empty.").arg(describedLocation())};
    if (head.startsWith(kSqliteMagic))
        return {};
    if (isAccessFile())
        return Failure{QStringLiteral("The question database %1 is an Access (Jet) database; "
                                      "this program reads question banks in its own format.")
                           .arg(describedLocation())};
    return Failure{QStringLiteral("The file %1 is not a question database: it is damaged or of another kind.")
                       .arg(describedLocation())};
}

Result<void> Database::checkSchema() const
{
    const QSqlDatabase db = connection();
    QSqlQuery catalogue(db);
    if (!catalogue.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return Failure{QStringLiteral("The question database %1 cannot be read: %2")
                           .arg(describedLocation(), sqlErrorText(catalogue.lastError()))};
    const QStringList present = db.tables(QSql::Tables);

    QStringList missing;
    for (const bank::TableSchema &table : bank::requiredTables()) {
        const auto found = std::find_if(present.begin(), present.end(), [&](const QString &name) {
            return name.compare(table.name, Qt::CaseInsensitive) == 0;
        });
        if (found == present.end()) {
            missing.append(QStringLiteral("the table \"%1\"").arg(table.name));
            continue;
        }
        const QSqlRecord record = db.record(*found);
        for (const QString &column : table.columns) {
            if (record.indexOf(column) < 0)
                missing.append(QStringLiteral("the field %1 of the table \"%2\"").arg(column, table.name));
        }
    }
    if (missing.isEmpty()) {
        // A damaged file can carry a readable catalogue over unreadable pages.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM tblRandom")))
            return Failure{QStringLiteral("The question database %1 cannot be read: %2")
                               .arg(describedLocation(), sqlErrorText(probe.lastError()))};
        return {};
    }
    return Failure{QStringLiteral("The question database %1 is not complete. Missing: %2.")
                       .arg(describedLocation(), missing.join(QStringLiteral("; ")))};
}

bool Database::isAccessFile() const
{
    return jet::isAccessFile(filePath());
}
