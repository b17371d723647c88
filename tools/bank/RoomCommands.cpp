/*
 * Runs the training-room commands of the bank tool against a PostgreSQL database: making the
 * room's schema and candidates' role, publishing a checked bank file as a new numbered version,
 * managing candidate logins as members of that role, and printing attempts or a teacher's report.
 * roomCommand splits the arguments and calls one command function. Each command opens its own
 * connection. All commands except init go through connectToRoom, which reads the room record to
 * learn the candidates' role. Faults are printed to err and give exit code 1, and wrong arguments
 * give 2. Publishing reads the whole bank and its pictures before it connects, then writes every
 * row in one transaction.
 */
#include "RoomCommands.h"

#include "BankTool.h"
#include "RoomReport.h"
#include "RoomStatistics.h"

#include "core/db/BankSchema.h"
#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/ExhibitPath.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"
#include "core/room/PgConnection.h"
#include "core/room/RoomClient.h"
#include "core/room/RoomSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace banktool {
namespace {

// The connection, or nothing after saying why.
std::unique_ptr<PgConnection> connect(const QString &address, QTextStream &err)
{
    // On failure the error text is printed here, so callers only test for null and return 1.
    Result<std::unique_ptr<PgConnection>> server = PgConnection::open(address);
    if (!server) {
        err << server.error() << Qt::endl;
        return nullptr;
    }
    return std::move(*server);
}

// The room's candidates' role, or empty after saying why there is no room to use.
QString roomRole(PgConnection &server, QTextStream &err)
{
    const Result<room::RoomInfo> info = room::readRoom(server);
    if (!info) {
        err << info.error() << Qt::endl;
        return {};
    }
    return info->candidatesRole;
}

// The connection to a room and its candidates' role, or nothing after saying why.
std::unique_ptr<PgConnection> connectToRoom(const QString &address, QTextStream &err, QString *role)
{
    // When the connection fails, role keeps the caller's value, which every caller passes in
    // empty.
    std::unique_ptr<PgConnection> server = connect(address, err);
    if (server)
        *role = roomRole(*server, err);
    // A connection without a role is dropped, so callers get a usable connection with a known role
    // or nothing.
    return server && !role->isEmpty() ? std::move(server) : nullptr;
}

// Prints the message and returns exit code 1, so a command can end with "return fault(...)".
int fault(QTextStream &err, const QString &message)
{
    err << message << Qt::endl;
    return 1;
}

} // namespace

int roomInitCommand(const QString &address, QTextStream &out, QTextStream &err)
{
    std::unique_ptr<PgConnection> server = connect(address, err);
    if (!server)
        return 1;
    // An existing room counts as success and is left untouched; "t" is PostgreSQL's text form of
    // boolean true.
    const Result<PgRows> exists = server->exec(room::schemaExistsQuery());
    if (!exists)
        return fault(err, exists.error());
    if (exists->text(0, 0) == QLatin1String("t")) {
        out << QStringLiteral("The training room in %1 exists already; nothing was changed.").arg(server->database())
            << Qt::endl;
        return 0;
    }
    // The role name is derived from the database name, so each room database has its own
    // candidates' role.
    const QString role = room::candidatesRole(server->database());
    // The role, the schema and the room record are made in one transaction, so a failure at any
    // step leaves none of them behind.
    const Result<void> made = server->inTransaction([&]() -> Result<void> {
        const Result<PgRows> known = server->exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {role});
        if (!known)
            return Failure{known.error()};
        QStringList statements;
        // A role of that name left on the server is reused instead of failing on CREATE ROLE.
        if (known->count() == 0)
            statements.append(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(server->identifier(role)));
        statements += room::schemaStatements(server->identifier(role));
        for (const QString &sql : std::as_const(statements)) {
            if (Result<PgRows> done = server->exec(sql); !done)
                return Failure{done.error()};
        }
        // The room record holds the schema version and the role name that later commands read
        // through connectToRoom.
        const Result<PgRows> recorded =
            server->exec(QStringLiteral("INSERT INTO corvantis.room (schema_version, candidates_role) VALUES ($1, $2)"),
                         {room::kSchemaVersion, role});
        return recorded ? Result<void>() : Failure{recorded.error()};
    });
    if (!made)
        return fault(err,
                     QStringLiteral("The training room could not be made; nothing was changed: %1").arg(made.error()));
    out << QStringLiteral("made the training room in %1 (room version %2); candidates log in as members of %3")
               .arg(server->database())
               .arg(room::kSchemaVersion)
               .arg(role)
        << Qt::endl;
    return 0;
}

namespace {

// Everything copied from a bank file. information is the single test-information row, empty when
// the bank has none. Each questions row is the exam number followed by the values of
// bank::questionColumns(). pictures holds each referenced picture once, sorted by name.
struct PublishedBank {
    QVariantList information;
    QList<QVariantList> questions; // exam, then bank::questionColumns()
    QList<QPair<QString, QByteArray>> pictures;
};

// Reads the answer key of every exam in ID order inside one read-only session, collecting the
// picture names found in the diagram1 column. Once the session is done, it loads each picture file
// from the bank's folder. A picture that cannot be opened fails the whole read.
Result<PublishedBank> readBank(const QString &bankFile)
{
    PublishedBank read;
    const QString folder = QFileInfo(bankFile).absolutePath();
    Database source(QFileInfo(bankFile).absoluteFilePath());
    QSet<QString> pictureNames;
    const Result<void> done = source.readOnly([&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery information(statements::testInformationQuery(), db);
        // Only the first row of test information is taken; with no row, information stays empty.
        if (information.next())
            for (int column = 0; column < bank::testInformationColumns().size(); ++column)
                read.information.append(information.value(column));
        const QStringList columns = bank::questionColumns();
        const int exhibit = int(columns.indexOf(QStringLiteral("diagram1")));
        for (int exam : bank::kExamNumbers) {
            QSqlQuery questions(db);
            if (!questions.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                                    .arg(columns.join(QStringLiteral(", ")), bank::answerKeyTable(exam))))
                return Failure{sqlErrorText(questions.lastError())};
            while (questions.next()) {
                QVariantList row{exam};
                for (int column = 0; column < columns.size(); ++column)
                    row.append(questions.value(column));
                const QString picture = questions.value(exhibit).toString();
                if (!picture.isEmpty())
                    pictureNames.insert(picture);
                read.questions.append(row);
            }
        }
        return {};
    });
    if (!done)
        return Failure{done.error()};
    // The set removes repeated names, and sorting gives the pictures a fixed order.
    QStringList names(pictureNames.begin(), pictureNames.end());
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const Result<std::unique_ptr<QFile>> file = bank::openExhibit(folder, name);
        if (!file)
            return Failure{file.error()};
        read.pictures.append({name, (*file)->readAll()});
    }
    return read;
}

// Rows at a time in one INSERT: few round trips, and well under the server's limit of parameters.
constexpr int kRowsPerInsert = 1000;

// Builds one multi-row INSERT per chunk, with placeholders numbered on across the whole chunk in
// the order the values are appended. Two rows of three values give "($1, $2, $3), ($4, $5, $6)"
// with six values. 2500 rows go as chunks of 1000, 1000 and 500, and an empty list sends nothing.
// Each row must hold as many values as there are columns. Table and column names are spliced in as
// text. It stops at the first failing chunk.
Result<void> insertRows(PgConnection &server, const QString &table, const QStringList &columns,
                        const QList<QVariantList> &rows)
{
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(kRowsPerInsert, rows.size() - first);
        QStringList tuples;
        QVariantList values;
        for (qsizetype row = first; row < first + count; ++row) {
            QStringList parameters;
            for (const QVariant &value : rows[row]) {
                values.append(value);
                parameters.append(QStringLiteral("$%1").arg(values.size()));
            }
            tuples.append(QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        const Result<PgRows> done =
            server.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
                        values);
        if (!done)
            return Failure{done.error()};
    }
    return {};
}

} // namespace

// Every check on the bank (file exists, bank check, full read) happens before connecting, so a bad
// bank never reaches the server.
int roomPublishCommand(const QString &bankFile, const QString &address, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(bankFile).isFile())
        return fault(err, QStringLiteral("%1: no such file").arg(bankFile));
    // Each problem of the bank check is printed as it is found, before the overall verdict.
    bank::CheckReport check =
        checkBank(bankFile, [&](const bank::CheckProblem &problem) { err << problem.text() << '\n'; });
    if (!check.ok())
        return fault(err, QStringLiteral("%1 fails the bank check; nothing was published.").arg(bankFile));
    const Result<PublishedBank> read = readBank(bankFile);
    if (!read)
        return fault(err, QStringLiteral("%1 cannot be read; nothing was published: %2").arg(bankFile, read.error()));

    QString role;
    std::unique_ptr<PgConnection> server = connectToRoom(address, err, &role);
    if (!server)
        return 1;
    int version = 0;
    const Result<void> published = server->inTransaction([&]() -> Result<void> {
        // One publisher at a time takes the next number.
        if (Result<PgRows> locked =
                server->exec(QStringLiteral("LOCK TABLE corvantis.bank_versions IN EXCLUSIVE MODE"));
            !locked)
            return Failure{locked.error()};
        // coalesce gives version 1 for an empty table; with versions 1 and 2 stored, this yields
        // 3. The exclusive lock taken above lasts to the end of the transaction, so two publishers
        // cannot get the same number.
        const Result<PgRows> last =
            server->exec(QStringLiteral("SELECT coalesce(max(version), 0) + 1 FROM corvantis.bank_versions"));
        if (!last)
            return Failure{last.error()};
        version = int(last->number(0, 0));
        // Each later insert runs only while done still holds success, so the first failure is what
        // the transaction returns and everything rolls back.
        Result<void> done =
            insertRows(*server, QStringLiteral("corvantis.bank_versions"),
                       {QStringLiteral("version"), QStringLiteral("questions"), QStringLiteral("pictures")},
                       {{version, read->questions.size(), read->pictures.size()}});
        QList<QVariantList> questions;
        questions.reserve(read->questions.size());
        for (const QVariantList &row : read->questions)
            questions.append(QVariantList{version} + row);
        if (done)
            done = insertRows(*server, QStringLiteral("corvantis.questions"),
                              QStringList{QStringLiteral("version"), QStringLiteral("exam")} + room::questionColumns(),
                              questions);
        QList<QVariantList> pictures;
        for (const auto &[name, content] : read->pictures)
            pictures.append({version, name, content});
        if (done)
            done = insertRows(*server, QStringLiteral("corvantis.pictures"),
                              {QStringLiteral("version"), QStringLiteral("name"), QStringLiteral("content")}, pictures);
        // Test information is written only when the bank had a row of it.
        if (done && !read->information.isEmpty())
            done = insertRows(*server, QStringLiteral("corvantis.test_information"),
                              QStringList{QStringLiteral("version")} + bank::testInformationColumns(),
                              {QVariantList{version} + read->information});
        return done;
    });
    if (!published)
        return fault(err,
                     QStringLiteral("The bank could not be published; nothing was changed: %1").arg(published.error()));
    out << QStringLiteral("published %1 as version %2: %3 questions, %4 pictures")
               .arg(bankFile)
               .arg(version)
               .arg(read->questions.size())
               .arg(read->pictures.size())
        << Qt::endl;
    return 0;
}

namespace {

// Builds 16 characters, each drawn uniformly from the letter set by the system random generator.
QString generatedPassword()
{
    // No letters that are easily taken for one another (0 O, 1 l I).
    static const QString letters = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 16; ++i)
        password.append(letters.at(QRandomGenerator::system()->bounded(int(letters.size()))));
    return password;
}

bool isCandidate(PgConnection &server, const QString &role, const QString &name)
{
    const Result<PgRows> member =
        server.exec(QStringLiteral("SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                   "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = $1 AND r.rolname = $2"),
                    {role, name});
    // A failed membership query counts as "not a candidate".
    return member && member->count() > 0;
}

} // namespace

// The password comes from the first line of the file, trimmed, or is generated. It is settled
// before connecting, so a bad password file fails without touching the server.
int roomAddCandidateCommand(const QString &address, const QString &name, const QString &passwordFile, QTextStream &out,
                            QTextStream &err)
{
    QString password;
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly))
            return fault(err, QStringLiteral("%1: %2").arg(passwordFile, file.errorString()));
        password = QString::fromUtf8(file.readLine()).trimmed();
        if (password.isEmpty())
            return fault(err, QStringLiteral("%1: the first line holds no password").arg(passwordFile));
    } else {
        password = generatedPassword();
    }
    QString role;
    std::unique_ptr<PgConnection> server = connectToRoom(address, err, &role);
    if (!server)
        return 1;
    // The name is checked against every role on the server, since role names are shared by all
    // databases there.
    const Result<PgRows> known = server->exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {name});
    if (!known)
        return fault(err, known.error());
    if (known->count() > 0)
        return fault(err, QStringLiteral("A login %1 exists already on this server; nothing was changed.").arg(name));
    // Only the verifier computed by encryptedPassword is sent. It is spliced in as a quoted
    // literal because CREATE ROLE takes no parameters. IN ROLE makes the login a member of the
    // candidates' role.
    const Result<QString> verifier = server->encryptedPassword(name, password);
    if (!verifier)
        return fault(err, verifier.error());
    const Result<PgRows> made =
        server->exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2 IN ROLE %3")
                         .arg(server->identifier(name), server->literal(*verifier), server->identifier(role)));
    if (!made)
        return fault(err, QStringLiteral("The login %1 could not be made: %2").arg(name, made.error()));
    out << QStringLiteral("added the candidate %1").arg(name) << '\n';
    // A password read from a file is never printed; only a generated one is shown.
    if (passwordFile.isEmpty())
        out << QStringLiteral("password: %1 (shown this once)").arg(password) << '\n';
    out.flush();
    return 0;
}

// Checking membership first means the DROP ROLE only ever targets a login that belongs to this
// room's candidates' role.
int roomRemoveCandidateCommand(const QString &address, const QString &name, QTextStream &out, QTextStream &err)
{
    QString role;
    std::unique_ptr<PgConnection> server = connectToRoom(address, err, &role);
    if (!server)
        return 1;
    // Only a login of this room: any other role on the server is left alone.
    if (!isCandidate(*server, role, name))
        return fault(err, QStringLiteral("%1 is no candidate of this room; nothing was changed.").arg(name));
    if (const Result<PgRows> dropped = server->exec(QStringLiteral("DROP ROLE %1").arg(server->identifier(name)));
        !dropped)
        return fault(err, QStringLiteral("The login %1 could not be removed: %2").arg(name, dropped.error()));
    out << QStringLiteral("removed the candidate %1; the results sent stay").arg(name) << Qt::endl;
    return 0;
}

int roomCandidatesCommand(const QString &address, QTextStream &out, QTextStream &err)
{
    QString role;
    std::unique_ptr<PgConnection> server = connectToRoom(address, err, &role);
    if (!server)
        return 1;
    // Lists the direct members of the candidates' role in name order, followed by a count line.
    const Result<PgRows> members =
        server->exec(QStringLiteral("SELECT r.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                    "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = $1 ORDER BY 1"),
                     {role});
    if (!members)
        return fault(err, members.error());
    for (int row = 0; row < members->count(); ++row)
        out << members->text(row, 0) << '\n';
    out << QStringLiteral("%1 candidates").arg(members->count()) << Qt::endl;
    return 0;
}

// The format is checked before connecting. The server formats the times and the verdict itself; a
// NULL passed falls to the ELSE branch and shows as "fail".
int roomResultsCommand(const QString &address, const QString &format, QTextStream &out, QTextStream &err)
{
    if (format != QLatin1String("text") && format != QLatin1String("csv"))
        return fault(err, QStringLiteral("unknown format %1: text or csv").arg(format));
    QString role;
    std::unique_ptr<PgConnection> server = connectToRoom(address, err, &role);
    if (!server)
        return 1;
    const Result<PgRows> rows = server->exec(
        QStringLiteral("SELECT candidate, exam, bank_version, to_char(started, 'YYYY-MM-DD HH24:MI:SS'), "
                       "to_char(ended, 'YYYY-MM-DD HH24:MI:SS'), score, CASE WHEN passed THEN 'pass' ELSE 'fail' END, "
                       "to_char(make_interval(secs => seconds_used), 'HH24:MI:SS'), options FROM corvantis.attempts "
                       "ORDER BY ended, candidate, id"));
    if (!rows)
        return fault(err, rows.error());
    // The nine header names match the nine selected columns, and each row is read by header index,
    // so the two lists must stay the same length.
    const QStringList header{QStringLiteral("candidate"), QStringLiteral("exam"),      QStringLiteral("version"),
                             QStringLiteral("started"),   QStringLiteral("ended"),     QStringLiteral("score"),
                             QStringLiteral("verdict"),   QStringLiteral("time used"), QStringLiteral("options")};
    QList<QStringList> table{header};
    for (int row = 0; row < rows->count(); ++row) {
        QStringList fields;
        for (int column = 0; column < header.size(); ++column)
            fields.append(rows->text(row, column));
        table.append(fields);
    }
    roomreport::writeTable(out, table, format);
    // The count line is left out of CSV so the output stays a plain table.
    if (format != QLatin1String("csv"))
        out << QStringLiteral("%1 attempts").arg(rows->count()) << '\n';
    out.flush();
    return 0;
}

namespace {

// The attempts sent, study-mode practice left out, each candidate's in the
// order taken, with the right or wrong of each question.
Result<QList<roomstats::Attempt>> readAttempts(PgConnection &server, int exam)
{
    // Exam 0 means every exam. The ::int casts let the one parameter serve both tests. The order
    // keeps each candidate's attempts together and in the order started.
    const Result<PgRows> rows = server.exec(
        QStringLiteral("SELECT id, candidate, exam, score, passed FROM corvantis.attempts "
                       "WHERE NOT practice AND ($1::int = 0 OR exam = $1::int) ORDER BY candidate, exam, started, id"),
        {exam});
    if (!rows)
        return Failure{rows.error()};
    QList<roomstats::Attempt> attempts;
    // Maps each attempt's id, as text, to its index in attempts, so the answers can be attached
    // without a second pass over the attempts.
    QHash<QString, qsizetype> byId;
    for (int row = 0; row < rows->count(); ++row) {
        byId.insert(rows->text(row, 0), attempts.size());
        attempts.append({.candidate = rows->text(row, 1),
                         .exam = int(rows->number(row, 2)),
                         .score = int(rows->number(row, 3)),
                         .passed = rows->text(row, 4) == QLatin1String("t"),
                         .answers = {}});
    }
    // Answers are fetched in one query under the same filter. An answer whose attempt is not in
    // the list is skipped.
    const Result<PgRows> answers =
        server.exec(QStringLiteral("SELECT a.attempt, a.question_id, a.correct FROM corvantis.attempt_answers a "
                                   "JOIN corvantis.attempts t ON t.id = a.attempt "
                                   "WHERE NOT t.practice AND ($1::int = 0 OR t.exam = $1::int)"),
                    {exam});
    if (!answers)
        return Failure{answers.error()};
    for (int row = 0; row < answers->count(); ++row) {
        const auto at = byId.constFind(answers->text(row, 0));
        if (at != byId.cend())
            attempts[*at].answers.insert(int(answers->number(row, 1)), answers->text(row, 2) == QLatin1String("t"));
    }
    return attempts;
}

} // namespace

// The format and the exam are checked before connecting; exam 0 means all exams. allAttempts is
// passed both to the statistics and to the rendering.
int roomReportCommand(const QString &address, int exam, const QString &format, bool allAttempts,
                      const QString &outputFile, QTextStream &out, QTextStream &err)
{
    if (format != QLatin1String("text") && format != QLatin1String("csv") && format != QLatin1String("html"))
        return fault(err, QStringLiteral("unknown format %1: text, csv or html").arg(format));
    if (exam != 0 && std::find(bank::kExamNumbers.begin(), bank::kExamNumbers.end(), exam) == bank::kExamNumbers.end())
        return fault(err, QStringLiteral("unknown exam %1: 1, 2 or 3").arg(exam));
    QString role;
    std::unique_ptr<PgConnection> server = connectToRoom(address, err, &role);
    if (!server)
        return 1;
    const Result<QList<roomstats::Attempt>> attempts = readAttempts(*server, exam);
    if (!attempts)
        return fault(err, attempts.error());
    const QString report =
        roomreport::render(roomstats::makeReport(*attempts, allAttempts), server->database(), allAttempts, format);
    if (outputFile.isEmpty()) {
        out << report;
        out.flush();
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces outputFile only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(outputFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(report.toUtf8()) < 0 || !file.commit())
        return fault(err, QStringLiteral("%1: %2").arg(outputFile, file.errorString()));
    out << QStringLiteral("wrote the report to %1").arg(outputFile) << Qt::endl;
    return 0;
}

} // namespace banktool

namespace banktool {

// Pairs of a command synopsis and its one-line description, in the order the commands are listed
// for help.
QList<QPair<QString, QString>> roomUsage()
{
    return {
        {QStringLiteral("room init URL"), QStringLiteral("make a training room in the empty PostgreSQL database URL")},
        {QStringLiteral("room publish BANKFILE URL"),
         QStringLiteral("copy a checked bank to the room as its newest version")},
        {QStringLiteral("room add-candidate URL NAME [--password-file FILE]"),
         QStringLiteral("make a candidate's login; prints a generated password once")},
        {QStringLiteral("room remove-candidate URL NAME"), QStringLiteral("remove a candidate's login")},
        {QStringLiteral("room candidates URL"), QStringLiteral("list the candidates' logins")},
        {QStringLiteral("room results URL [--format text|csv]"), QStringLiteral("print every attempt sent")},
        {QStringLiteral("room report URL [--exam N] [--format text|csv|html] [--all-attempts] [-o FILE]"),
         QStringLiteral("the teacher's report: candidates, exams and how each question works")},
    };
}

// The first argument names the subcommand; with none, value(0) is empty and the call ends in wrong
// arguments. The option lambda finds the first occurrence of a name anywhere in rest and takes the
// next entry as its value, removing both. An absent option yields the fallback, and a name with no
// value after it yields nullopt. A repeated option leaves entries behind, so the count of
// positional arguments no longer matches.
int roomCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList rest = arguments.mid(1);
    const QString command = arguments.value(0);
    const auto option = [&rest](const QString &name, const QString &fallback) -> std::optional<QString> {
        const qsizetype at = rest.indexOf(name);
        if (at < 0)
            return fallback;
        if (at + 1 >= rest.size())
            return std::nullopt;
        const QString value = rest[at + 1];
        rest.remove(at, 2);
        return value;
    };
    // What remains in rest after options are removed are the positional arguments, in their given
    // order.
    if (command == QLatin1String("init") && rest.size() == 1)
        return roomInitCommand(rest[0], out, err);
    if (command == QLatin1String("publish") && rest.size() == 2)
        return roomPublishCommand(rest[0], rest[1], out, err);
    if (command == QLatin1String("add-candidate")) {
        const std::optional<QString> file = option(QStringLiteral("--password-file"), QString());
        if (file && rest.size() == 2)
            return roomAddCandidateCommand(rest[0], rest[1], *file, out, err);
    }
    if (command == QLatin1String("remove-candidate") && rest.size() == 2)
        return roomRemoveCandidateCommand(rest[0], rest[1], out, err);
    if (command == QLatin1String("candidates") && rest.size() == 1)
        return roomCandidatesCommand(rest[0], out, err);
    if (command == QLatin1String("results")) {
        const std::optional<QString> format = option(QStringLiteral("--format"), QStringLiteral("text"));
        if (format && rest.size() == 1)
            return roomResultsCommand(rest[0], *format, out, err);
    }
    if (command == QLatin1String("report")) {
        // --all-attempts is a bare flag; every copy is removed before the options with values are
        // read.
        const bool all = rest.removeAll(QStringLiteral("--all-attempts")) > 0;
        const std::optional<QString> format = option(QStringLiteral("--format"), QStringLiteral("text"));
        const std::optional<QString> exam = option(QStringLiteral("--exam"), QStringLiteral("0"));
        const std::optional<QString> file = option(QStringLiteral("-o"), QString());
        bool number = false;
        // "report URL --exam 2 -o r.html" leaves rest as just the URL, with examNumber 2 and file
        // "r.html". A non-number such as "--exam x" leaves number false and falls to wrong
        // arguments. The range of the exam is checked later, by roomReportCommand.
        const int examNumber = exam ? exam->toInt(&number) : 0;
        if (format && exam && file && number && rest.size() == 1)
            return roomReportCommand(rest[0], examNumber, *format, all, *file, out, err);
    }
    // Any subcommand or argument count not matched above ends here with exit code 2.
    err << "varnex_bank room: wrong arguments\n\n";
    return 2;
}

} // namespace banktool
