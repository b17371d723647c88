#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

class QSqlQuery;

// The one connection to the question bank. It opens the bank file by its bare
// name in the current directory when first needed, checks that it is a bank of
// this program before anything is written to it, and never creates a file.
//
// Errors are returned as texts that say what is wrong and name the file and
// its folder; the windows show them.
class Database
{
public:
    explicit Database(QString fileName = QString::fromLatin1("varnex09.mdb"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // What the last failure was about; AccessFile: the bank file is an Access
    // (Jet) database and was not converted.
    enum class ErrorKind { None, AccessFile, Other };

    // Asked when open() finds an Access (Jet) database in place of the bank,
    // with the file's full path. It may convert the file into a bank at the
    // same path and return true: open() then goes on with the new bank. False:
    // open() fails with the error text given (or its own when none is).
    using AccessFileHandler = std::function<bool(const QString &path, QString &error)>;
    void setAccessFileHandler(AccessFileHandler handler) { m_accessFileHandler = std::move(handler); }

    // Opens and checks the bank unless it is open already. False: see errorText().
    bool open();
    bool isOpen() const;
    void close();

    QString errorText() const { return m_error; }
    ErrorKind errorKind() const { return m_errorKind; }
    QString fileName() const { return m_fileName; }
    // "varnex09.mdb in the folder /x/y": how messages name the bank.
    QString describedLocation() const;

    QSqlDatabase connection() const;

    // Runs one statement with bound values. False: see errorText().
    bool exec(const QString &sql, const QVariantList &values = {});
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
    bool execInTransaction(const QList<Statement> &statements);

private:
    QString checkFileHeader() const;
    QString checkSchema() const;
    bool fail(const QString &error, ErrorKind kind = ErrorKind::Other);
    bool isAccessFile() const;

    QString m_fileName;
    QString m_connectionName;
    QString m_error;
    ErrorKind m_errorKind = ErrorKind::None;
    AccessFileHandler m_accessFileHandler;
};
