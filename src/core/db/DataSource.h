#pragma once

#include "core/Result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

class Database;
class QSqlQuery;

// A record source on the bank with a current row and the moves of a database
// cursor. Windows show its rows through BoundWidgets.
//
// Rows are fetched as the cursor reaches them, so a window over a large table
// opens without reading it whole, and the source holds only a bounded window
// of rows around its cursor, so walking a large table keeps memory flat. The
// window is bounded in bytes as well: rows of very long texts are read a few
// at a time, so opening on one of them does not read its neighbours too
// (unless the statement sorts its rows: then a chunk costs the whole sort,
// and a few rows at a time would repeat it at every step). A row
// behind the window is read again from the statement's start; the rows before
// and after the cursor are treated alike. A read-only source never writes. An
// updatable source writes the changed fields of its current row to the base
// table when it moves, is refreshed or is closed; a failed write is reported
// through errorOccurred() and the cursor stays on the row.
//
// The rows are read in chunks, and the statement is let go of as soon as its
// chunk is read: an open statement holds the connection's view of the bank,
// and once another program has written the bank, a write from a connection
// still holding an older view can never succeed. So between moves the source
// holds nothing open, and another program may write or checkpoint the bank.
class DataSource : public QObject
{
    Q_OBJECT

public:
    enum class Mode { ReadOnly, Updatable };

    // Where an updatable source writes: the base table, the result column that
    // holds the base row's ID, and the result columns that may be changed
    // (fields of the same name in the base table).
    struct WriteBack {
        QString table;
        QString keyColumn;
        QStringList fields;
    };

    DataSource(Database &database, Mode mode, QObject *parent = nullptr);
    ~DataSource() override;

    Mode mode() const { return m_mode; }
    void setWriteBack(const WriteBack &target);

    // Runs a SELECT statement with its bound values, or reads a table when
    // given a table name. The first row becomes current.
    Result<void> setRecordSource(const QString &source, const QVariantList &values = {});
    QString recordSource() const { return m_source; }
    // Writes what changed, then runs the record source again from its first row.
    Result<void> refresh();
    // Writes what changed and ends the source; its rows are gone until refresh().
    Result<void> close();

    bool isActive() const { return m_active; }
    bool hasCurrentRow() const;
    bool isBof() const { return m_active && m_position < 0; }
    bool isEof() const;
    // The current row's index from 0; -1 at BOF, the number of rows at EOF.
    int position() const { return m_position; }
    // Counts every row (reading the rest of the source if need be).
    int rowCount();

    // From a current row a step past either end leaves the cursor at BOF or EOF
    // and is no error; a move without a current row to move from fails.
    Result<void> moveFirst();
    Result<void> moveLast();
    Result<void> moveNext();
    Result<void> movePrevious();
    // One row on (back) as a question window steps: at the last (first) row
    // the cursor stays there. Fails only without a current row to move from.
    Result<void> stepForward();
    Result<void> stepBack();
    // Writes what changed and makes the row of that index (from 0) current.
    // A row that does not exist fails and leaves the cursor where it was.
    Result<void> moveTo(int row);

    bool hasField(const QString &name) const;
    // The named field of the current row, case-insensitive; Null stays a null
    // QVariant. No current row or no such field: an invalid QVariant.
    QVariant field(const QString &name) const;
    // Changes a writable field of the current row; written at the next move.
    Result<void> setField(const QString &name, const QVariant &value);
    bool isModified() const { return !m_pending.isEmpty(); }
    // Writes the changed fields of the current row now, in one transaction
    // with what alongside writes (nothing is written when either fails).
    // Nothing is written when the bank file is no longer the one opened
    // (Database::checkSameFile).
    Result<void> submit(const std::function<Result<void>()> &alongside = {});
    // Writes them into the same table of another bank (a copy of this one),
    // keeping them as changes here.
    Result<void> submitCopy(Database &target) const;

signals:
    // A new row is current (or none, at BOF or EOF).
    void currentRowChanged();
    // A field of the current row was changed by setField().
    void fieldChanged(const QString &name);
    void errorOccurred(const QString &message);

private:
    Result<void> open();
    // Makes the row part of the window, reading the chunk around it; false
    // when there is no such row.
    bool reach(int row);
    bool sortsAllRows();
    // Reads the rows of the source from row from on into the window, at
    // least up to row.
    bool readChunk(int from, int row);
    // Counts the source's rows with one statement, once; -1 on a failure.
    int countRows();
    bool runRead(QSqlQuery &query, const QString &sql, const QVariantList &extra);
    int windowEnd() const { return m_first + int(m_rows.size()); }
    Result<void> beginMove();
    Result<void> writePending(Database &target) const;
    void arriveAt(int position);
    int columnIndex(const QString &name) const;
    Failure fail(const QString &message);

    Database &m_database;
    Mode m_mode;
    WriteBack m_writeBack;
    QString m_source;
    QVariantList m_values;
    QString m_sql; // the SELECT the rows come from
    bool m_active = false;
    bool m_exhausted = false;           // m_read is the number of rows of the source
    QHash<QString, int> m_columns;      // lower-case name -> column
    QList<QVariantList> m_rows;         // the window: rows m_first.. of the source
    int m_first = 0;                    // the row of the source that m_rows starts with
    int m_chunkRows = 0;                // rows a chunk reads at most (fewer for large rows); set by open()
    bool m_budgeted = false;            // a chunk may stop at its byte budget
    int m_read = 0;                     // rows known to exist: the end of the furthest chunk read
    int m_position = -1;                // -1: BOF; m_read once every row is known: EOF
    QHash<QString, QVariant> m_pending; // changed fields of the current row
    QString m_readError;                // a failure met while reading rows
};
