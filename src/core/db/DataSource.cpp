/*
 * Implements DataSource as a cursor over the rows of one SELECT, held as a window of rows that
 * readChunk() fills by running the statement again with LIMIT and OFFSET. open() builds the
 * statement and reads the first chunk; each move calls beginMove(), which writes pending edits
 * through submit(), then reach(), which picks the chunk around the wanted row, and arriveAt().
 * m_read and m_exhausted carry how many rows are known to exist, so EOF is found without counting
 * unless a read runs past the end. Edits wait in m_pending, shadow the cached row in field(), and
 * are written by writePending() as one UPDATE on the row's ID.
 */
#include "core/db/DataSource.h"

#include "core/db/BankSchema.h"
#include "core/db/Database.h"
#include "core/db/SqlError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace {

// Returned directly rather than through fail(), so a move with no row to go to does not emit
// errorOccurred.
const Failure kNoCurrentRecord{QStringLiteral("No current record.")};

// The rows of one chunk, the most the source holds (see reach() for which
// rows around the cursor a chunk takes).
constexpr int kWindow = 256;
// What a chunk's texts may come to before it stops early: rows of megabyte
// texts are read one or a few at a time, not a whole window of them.
constexpr qsizetype kChunkBytes = qsizetype(4) << 20;

// Counts only texts: a QString adds two bytes per character and a QByteArray its length, while
// numbers and nulls add nothing; a 1,000-character question adds 2,000 bytes.
qsizetype bytesOf(const QVariantList &row)
{
    qsizetype bytes = 0;
    for (const QVariant &value : row) {
        if (value.typeId() == QMetaType::QString)
            bytes += value.toString().size() * qsizetype(sizeof(QChar));
        else if (value.typeId() == QMetaType::QByteArray)
            bytes += value.toByteArray().size();
    }
    return bytes;
}

// Any source not starting with SELECT, in any case and after leading blanks, is taken by open() as
// a table name.
bool isSelect(const QString &source)
{
    return source.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

QString sqlError(const QSqlQuery &query)
{
    return sqlErrorText(query.lastError());
}

} // namespace

DataSource::DataSource(Database &database, Mode mode, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_mode(mode)
{
}

// Unsaved changes are not written here: a source is closed, and so written, by
// its window's close step; a destructor that runs at program end writes nothing.
DataSource::~DataSource() = default;

void DataSource::setWriteBack(const WriteBack &target)
{
    m_writeBack = target;
}

// Edits of the old source are written first; when that write fails, the old source, values and
// rows stay as they were.
Result<void> DataSource::setRecordSource(const QString &source, const QVariantList &values)
{
    if (Result<void> written = submit(); !written)
        return written;
    m_source = source;
    m_values = values;
    return open();
}

Result<void> DataSource::refresh()
{
    if (Result<void> written = submit(); !written)
        return written;
    return open();
}

// After close, isActive() is false, so every move fails until refresh() runs the statement again.
Result<void> DataSource::close()
{
    if (Result<void> written = submit(); !written)
        return written;
    m_rows.clear();
    m_first = 0;
    m_read = 0;
    m_active = false;
    m_position = -1;
    return {};
}

Result<void> DataSource::open()
{
    // Everything of the previous statement is dropped, m_pending included; callers run submit()
    // first, so only edits already written or discarded are lost.
    m_sql.clear();
    m_rows.clear();
    m_first = 0;
    m_read = 0;
    m_columns.clear();
    m_pending.clear();
    m_active = false;
    m_exhausted = false;
    m_position = -1;
    m_readError.clear();

    if (m_source.isEmpty())
        return fail(QStringLiteral("No questions can be read: the window names no record source."));
    if (Result<void> opened = m_database.open(); !opened)
        return fail(opened.error());

    QString sql = m_source;
    if (!isSelect(sql)) {
        // Bracket quoting cannot hold a ']', so such a name is reported as a missing table instead
        // of being quoted.
        if (sql.contains(QLatin1Char(']')))
            return fail(QStringLiteral("There is no table named \"%1\".").arg(sql));
        // The fixed rowid order keeps each row at the same offset every time the statement is run
        // again for another chunk.
        sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(bank::quoted(sql));
    }
    m_sql = sql;

    m_chunkRows = kWindow;
    m_budgeted = !sortsAllRows();
    // Reading the first chunk now makes a failing statement fail open() itself rather than the
    // first move.
    if (!readChunk(0, 0))
        return fail(m_readError);
    m_active = true;
    // An empty source stays at BOF (position -1) and emits no currentRowChanged.
    if (!m_rows.isEmpty())
        arriveAt(0);
    return {};
}

bool DataSource::runRead(QSqlQuery &query, const QString &sql, const QVariantList &extra)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    // The source's values are bound first because LIMIT and OFFSET are appended after the source's
    // text, so their placeholders come last.
    for (const QVariant &value : std::as_const(m_values))
        query.addBindValue(value);
    for (const QVariant &value : extra)
        query.addBindValue(value);
    return query.exec();
}

// A statement whose rows are sorted on the way (no index gives their order)
// sorts all of them for every chunk: its chunks stay whole, so the sort is not
// repeated at each step. When the plan cannot be read, neither is assumed.
bool DataSource::sortsAllRows()
{
    QSqlQuery plan(m_database.connection());
    // A plan that cannot be run counts as sorting, so open() leaves every chunk at its full row
    // count.
    if (!runRead(plan, QStringLiteral("EXPLAIN QUERY PLAN ") + m_sql, {}))
        return true;
    while (plan.next()) {
        // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the step's detail text; a TEMP B-TREE
        // step orders the rows in a temporary tree rather than by an index.
        if (plan.value(3).toString().contains(QLatin1String("TEMP B-TREE")))
            return true;
    }
    return false;
}

bool DataSource::readChunk(int from, int row)
{
    QSqlQuery query(m_database.connection());
    bool read = runRead(query, m_sql + QStringLiteral(" LIMIT ? OFFSET ?"), {m_chunkRows, from});
    QList<QVariantList> rows;
    qsizetype bytes = 0;
    bool full = false; // stopped at the byte budget, not at the end of the rows
    if (read) {
        const QSqlRecord record = query.record();
        const int columns = record.count();
        // Names are mapped once per open; of two columns with the same name, the first keeps it.
        if (m_columns.isEmpty()) {
            for (int column = 0; column < columns; ++column) {
                const QString key = record.fieldName(column).toLower();
                if (!m_columns.contains(key))
                    m_columns.insert(key, column);
            }
        }
        while (query.next()) {
            QVariantList values;
            values.reserve(columns);
            for (int column = 0; column < columns; ++column)
                values.append(query.value(column));
            if (m_budgeted)
                bytes += bytesOf(values);
            rows.append(std::move(values));
            // The budget stops a chunk only once it holds the asked-for row, so a row larger than
            // 4 MiB is still read: asked for row 10 from 0, rows 0 to 10 are always read.
            if (m_budgeted && bytes >= kChunkBytes && from + rows.size() > row) {
                full = true;
                break;
            }
        }
        // A failure while stepping shows only in lastError, since next() then just returns false.
        read = !query.lastError().isValid();
    }
    if (!read) {
        m_readError = QStringLiteral("The question database %1 could not be read: %2")
                          .arg(m_database.describedLocation(), sqlError(query));
        return false;
    }
    query.finish(); // nothing of the bank stays held until the next chunk
    if (full)       // later chunks take as many rows as the budget holds
        m_chunkRows = int(std::clamp<qsizetype>(kChunkBytes * rows.size() / bytes, 1, m_chunkRows));
    if (rows.isEmpty() && from > 0) {
        // Past the end: how far the rows go is counted, so the cursor can stop at EOF.
        const int total = countRows();
        if (total < 0)
            return false;
        // Here m_rows and m_first are kept, so the row the cursor was on stays readable.
        m_read = total;
        m_exhausted = true;
        return true;
    }
    m_rows = std::move(rows);
    m_first = from;
    // m_read only grows: a chunk read behind the furthest one never lowers the known count.
    m_read = std::max(m_read, windowEnd());
    // A short chunk not cut by the budget means the statement ran out, so its end is the exact row
    // count.
    if (!full && m_rows.size() < m_chunkRows) {
        m_read = windowEnd();
        m_exhausted = true;
    }
    return true;
}

int DataSource::countRows()
{
    if (m_exhausted)
        return m_read;
    QSqlQuery query(m_database.connection());
    // The count wraps the same statement, so the source's bound values apply to it unchanged.
    if (!runRead(query, QStringLiteral("SELECT count(*) FROM (%1)").arg(m_sql), {}) || !query.next()) {
        m_readError = QStringLiteral("The question database %1 could not be read: %2")
                          .arg(m_database.describedLocation(), sqlError(query));
        return -1;
    }
    m_read = query.value(0).toInt();
    m_exhausted = true;
    return m_read;
}

bool DataSource::reach(int row)
{
    if (row < 0)
        return false;
    if (row >= m_first && row < windowEnd())
        return true;
    // Once the count is known, a row at or past it fails without a query.
    if (m_exhausted && row >= m_read)
        return false;
    // Walking back, the chunk holds mostly the rows before the one asked for;
    // walking on or jumping ahead, mostly those after it.
    const int back = std::min(m_chunkRows - m_chunkRows / 4, m_chunkRows - 1);
    const int before = row < m_first ? back : m_chunkRows / 4;
    if (!readChunk(std::max(0, row - before), row)) {
        emit errorOccurred(m_readError);
        return false;
    }
    // False when the row lies past the last row: the short or empty read has then set the known
    // end below it.
    return row >= m_first && row < windowEnd();
}

bool DataSource::hasCurrentRow() const
{
    return m_active && m_position >= m_first && m_position < windowEnd();
}

bool DataSource::isEof() const
{
    return m_active && m_exhausted && m_position >= m_read;
}

int DataSource::rowCount()
{
    if (!m_active)
        return 0;
    // A failed count is signalled and answered as 0 rows.
    const int rows = countRows();
    if (rows < 0)
        emit errorOccurred(m_readError);
    return std::max(0, rows);
}

Result<void> DataSource::beginMove()
{
    if (!m_active)
        return kNoCurrentRecord;
    // Edits are written before any move; when that fails the move returns the failure and the
    // cursor stays on the edited row.
    return submit();
}

Result<void> DataSource::moveFirst()
{
    if (Result<void> begun = beginMove(); !begun)
        return begun;
    if (!reach(0))
        return kNoCurrentRecord;
    arriveAt(0);
    return {};
}

Result<void> DataSource::moveLast()
{
    if (Result<void> begun = beginMove(); !begun)
        return begun;
    // Costs one count(*) statement unless the end is already known.
    const int rows = countRows();
    if (rows < 0)
        return fail(m_readError);
    if (rows == 0 || !reach(rows - 1))
        return kNoCurrentRecord;
    arriveAt(rows - 1);
    return {};
}

Result<void> DataSource::moveNext()
{
    if (Result<void> begun = beginMove(); !begun)
        return begun;
    // From BOF row 0 must exist; from EOF there is nothing further.
    if (isEof() || (m_position < 0 && !reach(0)))
        return kNoCurrentRecord;
    const int next = m_position + 1;
    // The result of reach() is not needed: past the last row it has set m_read to the row count,
    // so with 10 rows, moving on from row 9 lands on 10, which is EOF.
    reach(next);
    arriveAt(std::min(next, m_read));
    return {};
}

Result<void> DataSource::movePrevious()
{
    if (Result<void> begun = beginMove(); !begun)
        return begun;
    if (m_position < 0)
        return kNoCurrentRecord;
    // From EOF (position equal to m_read) this gives the last row; from row 0 it gives -1, which
    // is BOF.
    const int previous = std::min(m_position, m_read) - 1;
    if (previous >= 0)
        reach(previous);
    arriveAt(previous);
    return {};
}

Result<void> DataSource::stepForward()
{
    if (Result<void> moved = moveNext(); !moved)
        return moved;
    if (isEof())
        return movePrevious(); // back to the last row; nothing is left to write
    return {};
}

Result<void> DataSource::stepBack()
{
    if (Result<void> moved = movePrevious(); !moved)
        return moved;
    if (isBof())
        return moveNext(); // back to the first row
    return {};
}

Result<void> DataSource::moveTo(int row)
{
    if (Result<void> begun = beginMove(); !begun)
        return begun;
    // Edits were already written by beginMove() even when the row then proves missing.
    if (!reach(row))
        return kNoCurrentRecord;
    arriveAt(row);
    return {};
}

void DataSource::arriveAt(int position)
{
    // Emitted for BOF and EOF too, and even when the position did not change.
    m_position = position;
    emit currentRowChanged();
}

int DataSource::columnIndex(const QString &name) const
{
    return m_columns.value(name.toLower(), -1);
}

bool DataSource::hasField(const QString &name) const
{
    return columnIndex(name) >= 0;
}

QVariant DataSource::field(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0 || !hasCurrentRow())
        return {};
    // A pending value shadows the cached one, so field() shows an edit before it is written.
    const auto pending = m_pending.constFind(name.toLower());
    if (pending != m_pending.constEnd())
        return *pending;
    return m_rows.at(m_position - m_first).at(column);
}

Result<void> DataSource::setField(const QString &name, const QVariant &value)
{
    // The name must be on the write-back list, compared case-insensitively, and also be a column
    // of the statement.
    const bool writable = std::any_of(m_writeBack.fields.cbegin(), m_writeBack.fields.cend(),
                                      [&](const QString &f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
    if (m_mode == Mode::ReadOnly || !writable || !hasField(name))
        return Failure{QStringLiteral("The field %1 cannot be changed.").arg(name)};
    if (!hasCurrentRow())
        return kNoCurrentRecord;
    // Only a value that differs from the stored one is left to write.
    const QVariant stored = m_rows.at(m_position - m_first).at(columnIndex(name));
    // Nullness and value must both match, so replacing a Null with a value that compares equal
    // still counts as a change; setting a field back to its stored value drops the edit and makes
    // isModified() false.
    if (stored.isNull() == value.isNull() && stored == value)
        m_pending.remove(name.toLower());
    else
        m_pending.insert(name.toLower(), value);
    emit fieldChanged(name);
    return {};
}

Result<void> DataSource::submit(const std::function<Result<void>()> &alongside)
{
    if (m_pending.isEmpty())
        return {};
    // Edits with nowhere to go are dropped without an error: a read-only source, or a cursor on no
    // row.
    if (m_mode == Mode::ReadOnly || !hasCurrentRow()) {
        m_pending.clear();
        return {};
    }
    if (Result<void> written = m_database.inTransaction([&]() -> Result<void> {
            // alongside runs only when one is given and the marks were written; its result becomes
            // the transaction's.
            if (Result<void> marks = writePending(m_database); !marks || !alongside)
                return marks;
            return alongside();
        });
        !written)
        return fail(written.error());

    // On success the edits go into the cached row, so field() returns the same values without a
    // new read; on failure m_pending stays and the next move tries again.
    QVariantList &row = m_rows[m_position - m_first];
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        row[columnIndex(it.key())] = it.value();
    m_pending.clear();
    return {};
}

Result<void> DataSource::submitCopy(Database &target) const
{
    // Writes into target outside any transaction of this source and leaves m_pending and the
    // cached row unchanged.
    if (m_pending.isEmpty() || m_mode == Mode::ReadOnly || !hasCurrentRow())
        return {};
    return writePending(target);
}

Result<void> DataSource::writePending(Database &target) const
{
    // The key comes from the cached row, not m_pending, so the UPDATE finds the row by its stored
    // ID.
    const QVariant key = m_rows.at(m_position - m_first).value(columnIndex(m_writeBack.keyColumn));
    QStringList assignments;
    QVariantList values;
    // Values are appended in the same hash order as the assignments, so each placeholder meets its
    // own value; the key goes last for WHERE ID = ?.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        // Write under the base table's own field name: the result column may carry a "table." prefix.
        const QString baseField = it.key().section(QLatin1Char('.'), -1);
        assignments.append(QStringLiteral("%1 = ?").arg(bank::quoted(baseField)));
        values.append(it.value());
    }
    values.append(key);

    const auto notSaved = [&](const QString &why) {
        return Failure{QStringLiteral("The marks of question %1 could not be saved in %2: %3")
                           .arg(key.toString(), target.describedLocation(), why)};
    };
    const Result<QSqlQuery *> prepared =
        target.prepared(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                            .arg(bank::quoted(m_writeBack.table), assignments.join(QStringLiteral(", "))));
    if (!prepared)
        return notSaved(prepared.error());
    QSqlQuery &update = **prepared;
    for (const QVariant &value : std::as_const(values))
        update.addBindValue(value);
    const bool written = update.exec();
    // The row count and error are taken before finish() lets go of the statement.
    const int rows = update.numRowsAffected();
    const QString error = sqlError(update);
    update.finish();
    if (!written)
        return notSaved(error);
    // Zero rows changed means no row of the table has this ID any more.
    if (rows != 1)
        return notSaved(QStringLiteral("the question is no longer in the table %1.").arg(m_writeBack.table));
    return {};
}

Failure DataSource::fail(const QString &message)
{
    emit errorOccurred(message);
    return {message};
}
