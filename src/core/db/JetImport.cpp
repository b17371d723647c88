/*
 * Converts an Access (Jet or ACE) database into a SQLite bank by reading it through libmdb,
 * optionally inside a forked child so that a crash or hang in the reader fails only the
 * conversion. Importer opens and checks the source, then walks the catalog's user tables. For each
 * table it plans the target name and columns, mapping bank tables onto their required schema,
 * creates the table and copies its rows, all inside one transaction on a temporary file. Only
 * after the commit is the temporary file renamed to the target, which must not exist before or at
 * that moment. convertInPlace moves the original aside, imports into the freed path, and moves the
 * original back if the import fails.
 */
#include "core/db/JetImport.h"

#include "core/db/BankSchema.h"
#include "core/db/SqlError.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

#include <mdbtools.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace jet {

namespace {

constexpr int kOffsetMask = 0x1fff;
// Memo and OLE values start with a header of this many bytes; a value shorter than that is treated
// as having no readable content.
constexpr size_t kMemoHeader = MDB_MEMO_OVERHEAD;
// No value of a bank comes near this; a larger one is a damaged length.
constexpr size_t kLargestValue = size_t(256) * 1024 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Deleters that let unique_ptr release libmdb handles, table definitions and GLib strings on every
// early return.
struct MdbCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
struct GFreer {
    void operator()(char *text) const { g_free(text); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFreer>;
using GText = std::unique_ptr<char, GFreer>;

// Yes/no and whole-number kinds are stored as INTEGER and binary and OLE kinds as BLOB. Every
// other kind becomes TEXT, using the string libmdb formats for it.
enum class Storage { Integer, Text, Blob };

Storage storageOf(int type)
{
    switch (type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return Storage::Integer;
    case MDB_BINARY:
    case MDB_OLE:
        return Storage::Blob;
    default:
        return Storage::Text;
    }
}

QString sqlType(Storage storage)
{
    switch (storage) {
    case Storage::Integer:
        return QStringLiteral("INTEGER");
    case Storage::Blob:
        return QStringLiteral("BLOB");
    case Storage::Text:
        break;
    }
    return QStringLiteral("TEXT");
}

// Inner double quotes are doubled, so the name a"b becomes "a""b".
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Text, memo and every other kind libmdb turns into text. The bind size is
// set for each value so that libmdb never cuts it: a stored byte gives at
// most three bytes of UTF-8.
std::optional<QString> textValue(MdbHandle *mdb, MdbColumn *col, int start, int size)
{
    // A negative size counts as zero. For a memo holding at least its header, the larger of the
    // inline size and the length read from that header is used.
    size_t stored = size_t(std::max(size, 0));
    if (col->col_type == MDB_MEMO && size >= int(kMemoHeader))
        stored = std::max(stored, size_t(mdb_get_int32(mdb->pg_buf, start) & 0x3fffffff));
    // Example: 1000 stored bytes need a bind size of 3064. More than 89478464 stored bytes exceeds
    // kLargestValue, so the field is refused rather than allocated.
    const size_t needed = stored * 3 + 64;
    if (needed > kLargestValue)
        return std::nullopt;
    // The bind size never drops below libmdb's default.
    mdb_set_bind_size(mdb, std::max<size_t>(needed, MDB_BIND_SIZE));
    GText text(col->col_type == MDB_NUMERIC ? mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec)
                                            : mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, size));
    // A null string from libmdb becomes an empty QString, not a null value; copyRows decides nulls
    // from the bitmap instead.
    return text ? fromUtf8(text.get()) : QString();
}

// The OLE object of the current row, read whole.
QByteArray blobValue(MdbHandle *mdb, MdbColumn *col, int start, int size)
{
    // A fixed binary value is copied straight from the row on the current page.
    if (col->col_type == MDB_BINARY)
        return QByteArray(reinterpret_cast<const char *>(mdb->pg_buf) + start, size);
    if (size < int(kMemoHeader))
        return {};
    // OLE data is read in chunks of 64 default bind sizes, each appended until mdb_ole_read_next
    // returns zero.
    std::vector<char> chunk(MDB_BIND_SIZE * 64);
    char header[kMemoHeader];
    memcpy(header, mdb->pg_buf + start, kMemoHeader);
    // The column points at the local chunk only for this read and is reset afterwards, so it is
    // left holding no pointer into the freed vector.
    col->bind_ptr = chunk.data();
    col->cur_value_start = start;
    col->cur_value_len = size;
    QByteArray value;
    size_t length = mdb_ole_read(mdb, col, header, chunk.size());
    while (length > 0) {
        value.append(chunk.data(), qsizetype(length));
        length = mdb_ole_read_next(mdb, col, header);
    }
    col->bind_ptr = nullptr;
    return value;
}

// Where the bank is written before it is renamed into place, by the process writing it.
QString temporaryPath(const QString &target, qint64 pid)
{
    const QFileInfo targetInfo(target);
    // For /x/bank.mdb and pid 42 this gives /x/.bank.mdb.42.import. The pid lets importAccessFile
    // find a dead child's file by the child's pid.
    return targetInfo.absoluteDir().filePath(QStringLiteral(".%1.%2.import").arg(targetInfo.fileName()).arg(pid));
}

void removeTemporary(const QString &temporary)
{
    // The -journal file is the rollback journal SQLite may leave beside the database.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
}

// The number of entries the catalog (the table on page 2) says it holds.
unsigned int catalogEntries(MdbHandle *mdb)
{
    // A catalog entry is built by hand so that the MSysObjects table's definition, with its row
    // count, can be read. A table that cannot be read gives 0, which no partial catalog falls
    // short of.
    MdbCatalogEntry catalog{};
    catalog.mdb = mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::strcpy(catalog.object_name, "MSysObjects");
    const TablePtr table(mdb_read_table(&catalog));
    return table ? table->num_rows : 0;
}

// Where a source table goes in the bank.
struct TablePlan {
    // The table's name in the bank: the required schema's spelling for bank tables, otherwise the
    // source name unchanged.
    QString target;
    QString createStatement;   // empty: made from the source's columns
    QStringList targetColumns; // one per source column, in the source's order
};

// Carries out one conversion through run(). fail() stores the message and returns false, so each
// step can end with return fail(...). m_converted turns true only after the rename into place.
class Importer
{
public:
    Importer(QString source, QString target)
        : m_source(std::move(source))
        , m_target(std::move(target))
    {
    }

    Result<ImportReport> run();

private:
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }
    bool openSource();
    bool convertTable(QSqlDatabase &db, MdbCatalogEntry *entry);
    TablePlan planTable(MdbTableDef *table) const;
    bool copyRows(QSqlDatabase &db, MdbTableDef *table, const TablePlan &plan, qint64 &rows);

    QString m_source;
    QString m_target;
    MdbPtr m_mdb;
    QHash<QString, int> m_bankTables; // lower-case name -> index into requiredTables()
    ImportReport m_report;
    QString m_error;
    bool m_converted = false;
};

bool Importer::openSource()
{
    const QFileInfo info(m_source);
    // Each check gives its own message, in order: missing, unreadable, not a Jet or ACE file, then
    // unreadable by libmdb.
    if (!info.isFile())
        return fail(QStringLiteral("%1 was not found.").arg(shown(m_source)));
    if (!QFile(m_source).open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read.").arg(shown(m_source)));
    if (!isAccessFile(m_source))
        return fail(QStringLiteral("%1 is not an Access database.").arg(shown(m_source)));
    m_mdb.reset(mdb_open(QFile::encodeName(m_source).constData(), MDB_NOFLAGS));
    if (!m_mdb || !mdb_read_catalog(m_mdb.get(), MDB_ANY))
        return fail(QStringLiteral("%1 cannot be read: its pages are damaged, or encrypted with a password "
                                   "(as some Access 2007 and later files are), which this program cannot read.")
                        .arg(shown(m_source)));
    // libmdb ends the catalog early, without a word, at a page it cannot
    // read: the catalog's own definition tells how many entries there are.
    const unsigned int listed = catalogEntries(m_mdb.get());
    // Example: if the catalog's definition says 40 entries but libmdb listed 31, the import stops
    // here instead of quietly leaving out tables.
    if (m_mdb->num_catalog < listed)
        return fail(QStringLiteral("%1 is damaged: only %2 of the %3 entries of its list of tables can be read.")
                        .arg(shown(m_source))
                        .arg(m_mdb->num_catalog)
                        .arg(listed));
    const QString charset = fromUtf8(mdb_target_charset(m_mdb.get()));
    // All names and values go through fromUtf8, so any other output charset would garble them.
    if (charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("The Access reader is set to give text as %1 (environment variable MDB_ICONV); "
                                   "it must give UTF-8.")
                        .arg(charset));
    // Dates and short dates come out as the same year-month-day time text, and Yes/No values as
    // numbers.
    mdb_set_date_fmt(m_mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(m_mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(m_mdb.get());
    return true;
}

TablePlan Importer::planTable(MdbTableDef *table) const
{
    TablePlan plan;
    const QString name = fromUtf8(table->name);
    // Bank tables are matched case-insensitively through the lower-cased key filled in run().
    const auto bankIndex = m_bankTables.constFind(name.toLower());
    QStringList bankColumns;
    if (bankIndex != m_bankTables.constEnd()) {
        const bank::TableSchema schema = bank::requiredTables().at(*bankIndex);
        plan.target = schema.name;
        plan.createStatement = bank::createStatements().at(*bankIndex);
        bankColumns = schema.columns;
        // For the shown-answers table, row_no is added to the names matched against.
        if (plan.target == QLatin1String(bank::kShownAnswerTable))
            bankColumns.prepend(QStringLiteral("row_no"));
    } else {
        plan.target = name;
    }

    for (unsigned int i = 0; i < table->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        QString column = fromUtf8(col->name);
        // A source column matching a schema column in any case takes the schema's spelling.
        const auto known = std::find_if(bankColumns.cbegin(), bankColumns.cend(),
                                        [&](const QString &c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
        if (known != bankColumns.cend())
            column = *known;
        // showans: the first column, of any name, is the row's number.
        else if (plan.target == QLatin1String(bank::kShownAnswerTable) && i == 0
                 && storageOf(col->col_type) == Storage::Integer)
            column = QStringLiteral("row_no");
        // One entry per source column, in order, so index i here is column i in convertTable and
        // copyRows.
        plan.targetColumns.append(column);
    }
    return plan;
}

bool Importer::convertTable(QSqlDatabase &db, MdbCatalogEntry *entry)
{
    const QString name = fromUtf8(entry->object_name);
    TablePtr table(mdb_read_table(entry));
    // mdb_read_columns fills table->columns, which planTable and copyRows index by position.
    if (!table || !mdb_read_columns(table.get()))
        return fail(QStringLiteral("The table \"%1\" of %2 cannot be read.").arg(name, shown(m_source)));

    const TablePlan plan = planTable(table.get());
    QSqlQuery create(db);
    // A bank table is made by its own statement and then given each source column the statement
    // did not make.
    if (!plan.createStatement.isEmpty()) {
        if (!create.exec(plan.createStatement))
            return fail(QStringLiteral("The table \"%1\" cannot be made: %2")
                            .arg(plan.target, sqlErrorText(create.lastError())));
        // Fields the bank does not name are carried over as they are.
        const QSqlRecord made = db.record(plan.target);
        for (qsizetype i = 0; i < plan.targetColumns.size(); ++i) {
            // Columns already in the made table are skipped; each added column takes the storage
            // class of its source column.
            if (made.indexOf(plan.targetColumns[i]) >= 0)
                continue;
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            const QString add =
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(quotedName(plan.target), quotedName(plan.targetColumns[i]), sqlType(storageOf(col->col_type)));
            if (!create.exec(add))
                return fail(QStringLiteral("The field %1 of the table \"%2\" cannot be made: %3")
                                .arg(plan.targetColumns[i], plan.target, sqlErrorText(create.lastError())));
        }
    } else {
        // Any other table gets one column per source column; for example, a long-integer column
        // Score becomes "Score" INTEGER.
        QStringList columns;
        for (qsizetype i = 0; i < plan.targetColumns.size(); ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            columns.append(quotedName(plan.targetColumns[i]) + QLatin1Char(' ') + sqlType(storageOf(col->col_type)));
        }
        const QString sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(plan.target), columns.join(", "));
        if (!create.exec(sql))
            return fail(QStringLiteral("The table \"%1\" cannot be made: %2")
                            .arg(plan.target, sqlErrorText(create.lastError())));
    }

    qint64 rows = 0;
    if (!copyRows(db, table.get(), plan, rows))
        return false;
    // The report records the source name, the bank name and the number of rows stored.
    m_report.tables.append(ImportedTable{name, plan.target, rows});
    return true;
}

bool Importer::copyRows(QSqlDatabase &db, MdbTableDef *table, const TablePlan &plan, qint64 &rows)
{
    MdbHandle *mdb = m_mdb.get();
    const QString name = fromUtf8(table->name);
    QStringList names;
    QStringList marks;
    // One placeholder per column, so three columns give VALUES (?, ?, ?) and values are bound by
    // position i.
    for (const QString &column : plan.targetColumns) {
        names.append(quotedName(column));
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedName(plan.target), names.join(", "), marks.join(", "))))
        return fail(QStringLiteral("The table \"%1\" cannot be written: %2")
                        .arg(plan.target, sqlErrorText(insert.lastError())));

    // One field slot per column, reused for every row.
    std::vector<MdbField> fields(table->num_cols);
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        // The row is still on the current page: crack it again for its null
        // bitmap, which libmdb does not hand out (Null and "" both come back empty).
        int start = 0;
        size_t size = 0;
        // If the row cannot be found again or cracked, the import stops, naming the row by its
        // 1-based number, rows + 1.
        if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &size) != 0
            || mdb_crack_row(table, start & kOffsetMask, size, fields.data()) < 0)
            return fail(QStringLiteral("Row %1 of the table \"%2\" cannot be read.").arg(rows + 1).arg(name));

        // The cracked row has one field per column, in the columns' order.
        for (unsigned int i = 0; i < table->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            const MdbField *field = &fields[i];
            QVariant value;
            if (col->col_type == MDB_BOOL) {
                // A Yes/No value lives in the null bitmap itself: set is Yes.
                value = qint64(field->is_null ? 0 : 1);
            } else if (field->is_null) {
                value = QVariant();
            } else if (storageOf(col->col_type) == Storage::Blob) {
                // An OLE value is read whole across its pages, and a binary value from the row.
                value = blobValue(mdb, col, field->start, field->siz);
            } else {
                const std::optional<QString> text = textValue(mdb, col, field->start, field->siz);
                if (!text)
                    return fail(QStringLiteral("Row %1 of the table \"%2\": the field %3 is too large or damaged.")
                                    .arg(rows + 1)
                                    .arg(name, fromUtf8(col->name)));
                // Whole-number kinds arrive from libmdb as text and are stored as qint64; text
                // that does not parse gives 0.
                if (storageOf(col->col_type) == Storage::Integer)
                    value = text->toLongLong();
                else
                    value = *text;
            }
            // Bound by position, matching the column order of the prepared insert.
            insert.bindValue(int(i), value);
        }
        if (!insert.exec())
            return fail(QStringLiteral("Row %1 of the table \"%2\" cannot be stored: %3")
                            .arg(rows + 1)
                            .arg(name, sqlErrorText(insert.lastError())));
        // Only stored rows are counted, so the total can be checked against the table's own count
        // below.
        ++rows;
    }
    // libmdb ends a table early, without a word, at a page it cannot read.
    if (rows < qint64(table->num_rows))
        return fail(QStringLiteral("The table \"%1\" of %2 is damaged: only %3 of its %4 rows can be read.")
                        .arg(name, shown(m_source))
                        .arg(rows)
                        .arg(table->num_rows));
    return true;
}

Result<ImportReport> Importer::run()
{
    // Maps each required table's lower-case name to its index, for planTable.
    const QList<bank::TableSchema> required = bank::requiredTables();
    for (qsizetype i = 0; i < required.size(); ++i)
        m_bankTables.insert(required[i].name.toLower(), int(i));

    // An existing target is never overwritten; the check is repeated just before the rename.
    if (QFileInfo::exists(m_target)) {
        return Failure{QStringLiteral("%1 exists already; it is not replaced.").arg(shown(m_target))};
    }
    if (!openSource())
        return Failure{m_error};

    // Named by this process's pid; a leftover from an earlier run with the same pid is removed
    // first.
    const QString temporary = temporaryPath(m_target, QCoreApplication::applicationPid());
    removeTemporary(temporary);

    // A unique connection name keeps this import apart from any other connection, such as the
    // program's bank connection.
    const QString connection = QStringLiteral("jetimport-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temporary);
        if (!db.open()) {
            fail(QStringLiteral("%1 cannot be written: %2").arg(shown(m_target), sqlErrorText(db.lastError())));
        } else if (!db.transaction()) {
            fail(QStringLiteral("%1 cannot be written: %2").arg(shown(m_target), sqlErrorText(db.lastError())));
        } else {
            // The engine writes nothing for a file of no tables; the header
            // written here keeps even that result a database file, which the
            // program then finds incomplete instead of empty.
            written =
                QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 0"))
                || fail(QStringLiteral("%1 cannot be written: %2").arg(shown(m_target), sqlErrorText(db.lastError())));
            // The loop stops at the first table that fails. Linked tables are reported as left
            // out, and every non-table or system entry is skipped.
            for (unsigned int i = 0; written && i < m_mdb->num_catalog; ++i) {
                auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
                if (entry->object_type == MDB_LINKED_TABLE)
                    m_report.problems.append(
                        QStringLiteral("the linked table \"%1\" was left out: its rows are in another file")
                            .arg(fromUtf8(entry->object_name)));
                if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
                    continue;
                written = convertTable(db, entry);
            }
            // A failed commit also ends in a rollback, keeping the engine's message.
            if (written && !db.commit()) {
                written =
                    fail(QStringLiteral("%1 cannot be written: %2").arg(shown(m_target), sqlErrorText(db.lastError())));
            }
            if (!written)
                db.rollback();
        }
        // The handle goes out of scope before removeDatabase, so no copy of the connection is
        // alive when it is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);

    if (written) {
        std::error_code failure;
        // Checked again just before: a file that appeared meanwhile is not replaced either.
        if (QFileInfo::exists(m_target)) {
            fail(QStringLiteral("%1 exists already; it is not replaced.").arg(shown(m_target)));
        } else {
            // Only a committed file is renamed to the target.
            std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                                    QFile::encodeName(m_target).toStdString(), failure);
            if (failure)
                fail(QStringLiteral("%1 cannot be written: %2")
                         .arg(shown(m_target), QString::fromStdString(failure.message())));
            else
                m_converted = true;
        }
    }
    // Any failure, before or after the commit, removes the temporary file and returns the last
    // message recorded.
    if (!m_converted) {
        removeTemporary(temporary);
        return Failure{m_error};
    }
    return m_report;
}

} // namespace

bool isAccessFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The format name is compared from offset 4 of the header; a file that cannot be opened gives
    // false.
    const QByteArray head = file.read(32).mid(4);
    return head.startsWith("Standard Jet DB") || head.startsWith("Standard ACE DB");
}

Result<ImportReport> importAccessFileInProcess(const QString &source, const QString &target)
{
    // Runs without a child process; importAccessFile falls back to it, and the child runs it.
    return Importer(source, target).run();
}

#ifdef Q_OS_UNIX
namespace {

// A reader that takes longer than this on one file is taken to be stuck on it.
constexpr int kReaderMinutes = 5;

// The result as the child sends it: the ok flag, then either the message, or the table count, each
// table's three fields and the problem list. decoded reads the same order.
QByteArray encoded(const Result<ImportReport> &result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << result.ok();
    if (!result) {
        out << result.error();
        return bytes;
    }
    out << qint32(result->tables.size());
    for (const ImportedTable &table : result->tables)
        out << table.source << table.target << table.rows;
    out << result->problems;
    return bytes;
}

// A failure without a message, a stream error or bytes left over give nullopt, which the parent
// treats like a crashed child.
std::optional<Result<ImportReport>> decoded(const QByteArray &bytes)
{
    QDataStream in(bytes);
    bool ok = false;
    in >> ok;
    if (!ok) {
        QString error;
        in >> error;
        if (in.status() != QDataStream::Ok || error.isEmpty())
            return std::nullopt;
        return Result<ImportReport>(Failure{error});
    }
    ImportReport report;
    qint32 tables = 0;
    in >> tables;
    // A stream error ends the loop early, so a damaged count cannot keep it running.
    for (qint32 i = 0; i < tables && in.status() == QDataStream::Ok; ++i) {
        ImportedTable table;
        in >> table.source >> table.target >> table.rows;
        report.tables.append(table);
    }
    in >> report.problems;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return Result<ImportReport>(std::move(report));
}

// Everything the child writes to the pipe until it closes it, or until the
// deadline; false at the deadline.
bool readAll(int fd, QByteArray &bytes, const QDeadlineTimer &deadline)
{
    char chunk[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // Each wait lasts at most one second or the deadline's remaining time, whichever is less,
        // so expiry is noticed within a second.
        const int waited = ::poll(&ready, 1, int(std::min<qint64>(deadline.remainingTime(), 1000)));
        // A poll error other than an interruption ends reading as if the pipe had closed; decoding
        // the bytes then decides the result.
        if (waited < 0 && errno != EINTR)
            return true;
        if (waited <= 0) {
            if (deadline.hasExpired())
                return false;
            continue;
        }
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the child closed its end, so everything it wrote is in bytes.
        if (got <= 0)
            return true;
        bytes.append(chunk, qsizetype(got));
    }
}

// Retries after interruptions and partial writes; any other error just stops writing.
void writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

} // namespace

// The Access reader library does not survive every damaged file: it can read
// through a null pointer or loop on pages that point at each other. So the
// conversion runs in a child process, and a reader that crashes or is stuck
// costs only the conversion, which then fails with a message; whatever the
// child left half-written is removed.
Result<ImportReport> importAccessFile(const QString &source, const QString &target)
{
    // If no pipe or child can be made, the conversion runs in this process instead.
    int channel[2];
    if (::pipe(channel) != 0)
        return importAccessFileInProcess(source, target);
    ::fcntl(channel[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(channel[1], F_SETFD, FD_CLOEXEC);
    // Noted before the child runs, so that after a failure only a target the child may have made
    // is removed; a dangling link counts as existing.
    const bool targetExisted = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    // Buffered output is flushed so the child does not write the same data out a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return importAccessFileInProcess(source, target);
    }
    // The child converts, sends the encoded result and leaves through _exit, running none of the
    // parent's exit handlers.
    if (child == 0) {
        // An end signal is the program's to handle; the child just ends.
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            ::signal(signal, SIG_DFL);
        ::close(channel[0]);
        writeAll(channel[1], encoded(importAccessFileInProcess(source, target)));
        ::close(channel[1]);
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray bytes;
    // Five minutes in all: 5 * 60 * 1000 = 300000 ms.
    const bool finished = readAll(channel[0], bytes, QDeadlineTimer(kReaderMinutes * 60 * 1000));
    ::close(channel[0]);
    // A stuck child is killed; waitpid then reaps the child in either case.
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a child that exited with status 0 and sent a decodable result is believed; a crash, a
    // kill or garbled bytes fall through.
    if (finished && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (std::optional<Result<ImportReport>> result = decoded(bytes))
            return std::move(*result);
    }

    // The child's temporary file carries the child's pid, so it is found and removed here.
    removeTemporary(temporaryPath(target, child));
    // A target the child made before dying is removed, unless a file was there before.
    if (!targetExisted)
        QFile::remove(target);
    if (!finished)
        return Failure{QStringLiteral("%1 cannot be read: the Access reader did not finish with it in %2 minutes, "
                                      "so its pages are taken to be damaged.")
                           .arg(shown(source))
                           .arg(kReaderMinutes)};
    return Failure{QStringLiteral("%1 cannot be read: its pages are damaged, and the Access reader stopped on them.")
                       .arg(shown(source))};
}
#else
Result<ImportReport> importAccessFile(const QString &source, const QString &target)
{
    return importAccessFileInProcess(source, target);
}
#endif

// Example: /x/varnex09.mdb gives /x/varnex09.access.mdb, then varnex09.access-2.mdb, -3 and so on
// while the name is taken, dangling links included.
QString keptOriginalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = info.dir().filePath(base + QStringLiteral(".access") + suffix);
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = info.dir().filePath(QStringLiteral("%1.access-%2%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

Result<InPlaceConversion> convertInPlace(const QString &path)
{
    const QString keptPath = keptOriginalPath(path);
    const std::string from = QFile::encodeName(path).toStdString();
    const std::string kept = QFile::encodeName(keptPath).toStdString();
    std::error_code failure;
    // The original is moved aside first, because the importer refuses a target that already
    // exists.
    std::filesystem::rename(from, kept, failure);
    if (failure)
        return Failure{
            QStringLiteral("%1 cannot be renamed to %2: %3")
                .arg(shown(path), QFileInfo(keptPath).fileName(), QString::fromStdString(failure.message()))};
    Result<ImportReport> report = importAccessFile(keptPath, path);
    // On success the caller learns where the original now lies, along with the import report.
    if (report)
        return InPlaceConversion{keptPath, std::move(report).value()};
    QString error = report.error();
    // On failure the original is renamed back; if that also fails, the message says where it was
    // kept.
    std::filesystem::rename(kept, from, failure);
    if (failure)
        error += QStringLiteral(" The original could not be put back: it is kept as %1.").arg(shown(keptPath));
    return Failure{error};
}

} // namespace jet
