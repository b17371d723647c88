/*
 * Reads a record source (a SELECT, or a bare table name turned into one) through a forward-only
 * query, copying rows into m_rows only as far as navigation needs them. The move methods,
 * setRecordSource, refresh and close all write pending field edits first. Edits wait in m_pending,
 * keyed by lower-case field name. submit writes them with one UPDATE to the write-back table and
 * copies them into the cached row. showCurrentRow pushes the current row into the bound widgets,
 * and m_showing keeps their toggled signals from feeding back as edits.
 */
#include "db/DataSource.h"

#include "db/BankSchema.h"
#include "db/Database.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextEdit>

#include <algorithm>
#include <limits>

namespace {

const char kNoCurrentRecord[] = "No current record.";

bool isTicked(const QVariant &mark)
{
    // Null and zero are unticked; any other whole number, -1 of a yes/no column included, is
    // ticked.
    return !mark.isNull() && mark.toLongLong() != 0;
}

bool isSelect(const QString &source)
{
    // Leading blanks and letter case are ignored, so "  select ..." runs as written; anything else
    // is taken as a table name.
    return source.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

QString sqlError(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    // The driver's own text is preferred; the combined text is the fallback when it is empty.
    return (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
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

bool DataSource::setRecordSource(const QString &source)
{
    // Edits belong to the old source's current row. If they cannot be written, the old source
    // stays open and unchanged.
    if (!submit())
        return false;
    m_source = source;
    return open();
}

bool DataSource::refresh()
{
    return submit() && open();
}

bool DataSource::close()
{
    // A failed write leaves the source open with its edits, so the caller can keep its window.
    const bool written = submit();
    if (!written)
        return false;
    m_query.finish();
    m_query = QSqlQuery();
    m_rows.clear();
    m_active = false;
    m_position = -1;
    return true;
}

bool DataSource::open()
{
    // Unsaved edits are dropped here too, so every caller that keeps edits submits before calling
    // open.
    m_query.finish();
    m_query = QSqlQuery();
    m_rows.clear();
    m_columns.clear();
    m_pending.clear();
    m_active = false;
    m_exhausted = false;
    m_position = -1;
    m_error.clear();

    if (m_source.isEmpty())
        return fail(QStringLiteral("No questions can be read: the window names no record source."));
    if (!m_database.open())
        return fail(m_database.errorText());

    QString sql = m_source;
    if (!isSelect(sql)) {
        // A name with ']' in it is refused as an unknown table instead of being quoted.
        if (sql.contains(QLatin1Char(']')))
            return fail(QStringLiteral("There is no table named \"%1\".").arg(sql));
        sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(bank::quoted(sql));
    }

    m_query = QSqlQuery(m_database.connection());
    // Forward-only rows cannot be revisited through the query, which is why each one is copied
    // into m_rows.
    m_query.setForwardOnly(true);
    if (!m_query.exec(sql))
        return fail(QStringLiteral("The question database %1 could not be read: %2")
                        .arg(m_database.describedLocation(), sqlError(m_query)));

    const QSqlRecord record = m_query.record();
    for (int column = 0; column < record.count(); ++column) {
        // Columns are matched case-insensitively. When two result columns lower-case to the same
        // name, as "ID" and "id" do, the first one keeps it.
        const QString key = record.fieldName(column).toLower();
        if (!m_columns.contains(key))
            m_columns.insert(key, column);
    }
    m_active = true;
    // An empty result leaves the position at -1 with no current row, yet open still succeeds
    // unless reading failed.
    if (fetchUpTo(0))
        arriveAt(0);
    return m_error.isEmpty();
}

bool DataSource::fetchUpTo(int row)
{
    // This reads only until the wanted row is cached or the query runs dry. With 1 row cached,
    // fetchUpTo(3) reads up to 3 more.
    while (m_rows.size() <= row && !m_exhausted) {
        if (!m_query.next()) {
            m_exhausted = true;
            if (m_query.lastError().isValid())
                fail(QStringLiteral("The question database %1 could not be read: %2")
                         .arg(m_database.describedLocation(), sqlError(m_query)));
            m_query.finish(); // let go of the statement once every row is read
            break;
        }
        QVariantList values;
        const int columns = m_query.record().count();
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values.append(m_query.value(column));
        m_rows.append(std::move(values));
    }
    return row < m_rows.size();
}

void DataSource::fetchAll()
{
    // Asks for a row that can never be cached, so every remaining row is read.
    fetchUpTo(std::numeric_limits<int>::max() - 1);
}

bool DataSource::hasCurrentRow() const
{
    return m_active && m_position >= 0 && m_position < m_rows.size();
}

bool DataSource::isEof() const
{
    // The end is reached only when the position is at or past the row count and every row has been
    // read.
    return m_active && m_position >= m_rows.size() && m_exhausted;
}

int DataSource::rowCount()
{
    if (!m_active)
        return 0;
    fetchAll();
    return int(m_rows.size());
}

bool DataSource::beginMove()
{
    // Move failures set m_error without emitting errorOccurred; the callers check the returned
    // false.
    if (!m_active)
        return fail(QString::fromLatin1(kNoCurrentRecord), false);
    return submit();
}

bool DataSource::moveFirst()
{
    if (!beginMove())
        return false;
    if (!fetchUpTo(0))
        return fail(QString::fromLatin1(kNoCurrentRecord), false);
    arriveAt(0);
    return true;
}

bool DataSource::moveLast()
{
    if (!beginMove())
        return false;
    fetchAll();
    if (m_rows.isEmpty())
        return fail(QString::fromLatin1(kNoCurrentRecord), false);
    arriveAt(int(m_rows.size()) - 1);
    return true;
}

bool DataSource::moveNext()
{
    if (!beginMove())
        return false;
    // No move is made past the end, or from before the first row of an empty result.
    if (isEof() || (m_position < 0 && !fetchUpTo(0)))
        return fail(QString::fromLatin1(kNoCurrentRecord), false);
    const int next = m_position + 1;
    fetchUpTo(next);
    // Traced with 5 rows and the position at 4: next is 5, fetching exhausts the query, and the
    // position lands on 5. That is the end, with no current row.
    arriveAt(std::min(next, int(m_rows.size())));
    return true;
}

bool DataSource::movePrevious()
{
    if (!beginMove())
        return false;
    if (m_position < 0 || !fetchUpTo(0))
        return fail(QString::fromLatin1(kNoCurrentRecord), false);
    // From 0 the position lands on -1, before the first row. From the end position 5 of 5 rows it
    // lands on 4, because min clamps it.
    arriveAt(std::min(m_position, int(m_rows.size())) - 1);
    return true;
}

void DataSource::arriveAt(int position)
{
    m_position = position;
    // A successful move clears an earlier failure's text.
    m_error.clear();
    showCurrentRow();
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
    const auto pending = m_pending.constFind(name.toLower());
    // A pending value overrides the cached one, so bound widgets show unsaved edits.
    if (pending != m_pending.constEnd())
        return *pending;
    return m_rows.at(m_position).at(column);
}

bool DataSource::setField(const QString &name, const QVariant &value)
{
    if (m_mode == Mode::ReadOnly)
        return false;
    if (!hasCurrentRow())
        return fail(QString::fromLatin1(kNoCurrentRecord), false);
    // Only fields named in the write-back target, compared without case, may change, and only when
    // the result has them.
    const bool writable = std::any_of(m_writeBack.fields.cbegin(), m_writeBack.fields.cend(),
                                      [&](const QString &f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
    if (!writable || !hasField(name))
        return fail(QStringLiteral("The field %1 cannot be changed.").arg(name), false);
    // A second edit of the same field replaces the first.
    m_pending.insert(name.toLower(), value);
    showCurrentRow();
    return true;
}

bool DataSource::submit()
{
    if (m_pending.isEmpty())
        return true;
    // Edits that cannot be written are discarded and reported as success.
    if (m_mode == Mode::ReadOnly || !hasCurrentRow()) {
        m_pending.clear();
        return true;
    }

    // The key is read from the cached row. An unknown key column yields a null key.
    const QVariant key = m_rows.at(m_position).value(columnIndex(m_writeBack.keyColumn));
    QStringList assignments;
    QVariantList values;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        // Write under the base table's own field name: the result column may carry a "table." prefix.
        const QString baseField = it.key().section(QLatin1Char('.'), -1);
        assignments.append(QStringLiteral("%1 = ?").arg(bank::quoted(baseField)));
        values.append(it.value());
    }
    values.append(key);

    QSqlQuery update(m_database.connection());
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                            .arg(bank::quoted(m_writeBack.table), assignments.join(QStringLiteral(", ")));
    bool written = update.prepare(sql);
    for (const QVariant &value : std::as_const(values))
        update.addBindValue(value);
    written = written && update.exec();
    // Exactly one row must change. Zero means the question's row is gone.
    if (written && update.numRowsAffected() != 1)
        return fail(QStringLiteral("The marks of question %1 could not be saved in %2: the question is no longer in the table %3.")
                        .arg(key.toString(), m_database.describedLocation(), m_writeBack.table));
    if (!written)
        return fail(QStringLiteral("The marks of question %1 could not be saved in %2: %3")
                        .arg(key.toString(), m_database.describedLocation(), sqlError(update)));

    // The cache is updated only after a successful write, so after a failure the edits stay
    // pending and the next submit retries them.
    QVariantList &row = m_rows[m_position];
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        row[columnIndex(it.key())] = it.value();
    m_pending.clear();
    return true;
}

void DataSource::bind(QWidget *widget, const QString &fieldName)
{
    m_bindings.append({widget, fieldName});
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        connect(button, &QAbstractButton::toggled, this, [this, button, fieldName](bool checked) {
            // Changes made while a row is being shown are not edits.
            if (m_showing)
                return;
            if (m_mode == Mode::Updatable) {
                // An updatable source stores 1 or 0 for the new state.
                setField(fieldName, checked ? 1 : 0);
            } else if (hasCurrentRow()) {
                // Display only: a click, a key or a screen reader's toggle shows the stored mark again.
                const QScopedValueRollback guard(m_showing, true);
                button->setChecked(isTicked(field(fieldName)));
            }
        });
    }
    if (hasCurrentRow())
        showCurrentRow();
}

void DataSource::showCurrentRow()
{
    if (!hasCurrentRow())
        return;
    m_showing = true;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.widget)
            continue;
        const QVariant value = field(binding.field);
        const QString text = value.isNull() ? QString() : value.toString();
        // Buttons are tried first and labels last. Bound widgets of any other type are left as
        // they are.
        if (auto *button = qobject_cast<QAbstractButton *>(binding.widget))
            button->setChecked(isTicked(value));
        else if (auto *line = qobject_cast<QLineEdit *>(binding.widget))
            line->setText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(binding.widget))
            plain->setPlainText(text);
        else if (auto *rich = qobject_cast<QTextEdit *>(binding.widget))
            rich->setPlainText(text);
        else if (auto *label = qobject_cast<QLabel *>(binding.widget))
            label->setText(text);
    }
    m_showing = false;
}

// Always returns false, so callers can write "return fail(...)".
bool DataSource::fail(const QString &message, bool report)
{
    m_error = message;
    if (report)
        emit errorOccurred(message);
    return false;
}
