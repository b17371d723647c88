#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <unordered_map>

class QSqlError;

// The one connection to the question bank. It opens the bank file by its bare
// name in the current directory when first needed, checks that it is a bank of
// this program before anything is written to it, and never creates a file.
//
// Failures say what is wrong and name the file and its folder; the windows
// show them.
class Database
{
public:
    explicit Database(QString fileName = QString::fromLatin1("varnex09.mdb"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Asked when open() finds an Access (Jet) database in place of the bank,
    // with the file's full path. It may convert the file into a bank at the
    // same path: open() then goes on with the new bank. Otherwise open() fails
    // with the handler's message (or its own when that is empty).
    using AccessFileHandler = std::function<Result<void>(const QString &path)>;
    void setAccessFileHandler(AccessFileHandler handler) { m_accessFileHandler = std::move(handler); }

    // Opens and checks the bank unless it is open already.
    Result<void> open();
    // Reads the bank through a read-only connection of its own, closed again
    // afterwards, so that looking changes nothing in the file and leaves the
    // program's connection as it was (unopened, if it was). Fails when the
    // file is no SQLite file or cannot be opened for reading.
    Result<void> readOnly(const std::function<Result<void>(QSqlDatabase &)> &read) const;
    bool isOpen() const;
    void close();

    QString fileName() const { return m_fileName; }
    // The bank's full path.
    QString filePath() const;
    // "varnex09.mdb in the folder /x/y": how messages name the bank.
    QString describedLocation() const;

    QSqlDatabase connection() const;

    // Whether the file at the bank's path is still the one opened. When it was
    // deleted or replaced (another file renamed over it), it fails with a
    // message saying so, then and ever after while the connection stays open:
    // every write is refused, so nothing is written into a file that took the
    // bank's place, and the write-ahead log is emptied into the old file so it
    // cannot be taken for the new file's. The connection still reads the old
    // file. Every write checks this first.
    Result<void> checkSameFile();
    // The bank file was found replaced or deleted: no write goes to it any more.
    bool isLost() const { return !m_lost.isEmpty(); }
    // Copies what the connection reads (the old file, when it was replaced)
    // into a new bank file of that name in the bank's folder.
    Result<void> copyTo(const QString &fileName);
    // "varnex09-saved-2026-12-13-2315.mdb": a name for a copy made at that
    // time, free in the bank's folder.
    QString savedCopyName(const QDateTime &at) const;

    // Whether the table's ID is its row key (ID INTEGER PRIMARY KEY): then
    // every ID is a whole number and a lookup by ID needs no index.
    bool idIsRowKey(const QString &table) const;

    // Runs one statement with bound values.
    Result<void> exec(const QString &sql, const QVariantList &values = {});
    // The same, for a row written again and again (the progress of an exam):
    // the write does not wait for the disk. It survives the program's end at
    // any moment, and the next ordinary write takes it to the disk with it;
    // only a power cut before that can lose it. Inside inTransaction() it is
    // part of the transaction and reaches the disk with its commit.
    Result<void> execUnflushed(const QString &sql, const QVariantList &values = {});
    // A statement with its bound values.
    struct Statement {
        Statement(QString text, QVariantList boundValues = {})
            : sql(std::move(text))
            , values(std::move(boundValues))
        {
        }
        QString sql;
        QVariantList values;
    };
    // Runs several statements as one transaction: all take effect or none.
    Result<void> execInTransaction(const QList<Statement> &statements);
    // Runs what writes does on the connection as one transaction, committed
    // (and waited for on the disk) once; a failure it returns takes all of it back.
    Result<void> inTransaction(const std::function<Result<void>()> &writes);

    // The statement prepared on the connection at its first use and kept
    // until the connection closes, so a write made at every move is not
    // compiled again; its values are bound anew at each use. Fails with the
    // engine's reason. The query stays valid until the connection closes.
    Result<QSqlQuery *> prepared(const QString &sql);

private:
    Result<void> checkFileHeader() const;
    Result<void> checkSchema() const;
    void addIndexes() const;
    bool isAccessFile() const;
    Failure changeFailure(const QSqlError &error) const;
    Result<void> readyToWrite();
    // Whether a commit waits for the disk (synchronous=FULL) or not
    // (NORMAL); changed only between transactions, and only when it differs.
    void waitForDisk(bool wait);
    // Prepares, binds and runs one statement, once the caller is readyToWrite().
    Result<void> run(const QString &sql, const QVariantList &values);

    // The file opened, as the system tells files apart (device and inode on Unix).
    struct FileIdentity {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 created = 0;
        bool operator==(const FileIdentity &) const = default;
    };
    FileIdentity identity() const;

    QString m_fileName;
    QString m_connectionName;
    FileIdentity m_opened;
    QString m_lost; // why the bank file is no longer the one opened; empty while it is
    AccessFileHandler m_accessFileHandler;
    std::unordered_map<QString, QSqlQuery> m_prepared; // its nodes stay put as it grows
    bool m_waitsForDisk = true;
    bool m_inTransaction = false;
};
