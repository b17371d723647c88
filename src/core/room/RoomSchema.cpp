/*
 * Holds the SQL text of the training room on the PostgreSQL server: the statements that make the
 * corvantis schema and grant the candidates' role, and the queries and inserts that RoomClient
 * runs. Every statement is a plain string; the ones with parameters use libpq's $n placeholders,
 * and the caller supplies the values in that order. questionColumns gives the bank's question
 * columns in lower case, and testInformationQuery and questionsQuery select with them, so the
 * columns come back in the bank's order.
 */
#include "core/room/RoomSchema.h"

#include "core/db/BankSchema.h"

namespace room {

QString candidatesRole(const QString &database)
{
    // For example, database "course" gives the role "course_candidates".
    return database + QStringLiteral("_candidates");
}

QStringList questionColumns()
{
    QStringList columns;
    // Lowered to match the column names in corvantis.questions, which are written in lower case.
    for (const QString &column : bank::questionColumns())
        columns.append(column.toLower());
    return columns;
}

// quotedRole must already be quoted as an identifier, since it is put into the text as it is.
QStringList schemaStatements(const QString &quotedRole)
{
    QStringList statements{
        QStringLiteral("CREATE SCHEMA corvantis"),
        QStringLiteral("CREATE TABLE corvantis.room (schema_version integer NOT NULL, candidates_role text NOT NULL, "
                       "made timestamptz NOT NULL DEFAULT now())"),
        QStringLiteral("CREATE TABLE corvantis.bank_versions (version integer PRIMARY KEY, "
                       "published timestamptz NOT NULL DEFAULT now(), published_by text NOT NULL DEFAULT current_user, "
                       "questions integer NOT NULL, pictures integer NOT NULL)"),
        QStringLiteral("CREATE TABLE corvantis.test_information (version integer PRIMARY KEY "
                       "REFERENCES corvantis.bank_versions, test_name text, author_name text, copyright_date text, "
                       "test_description text, test_disclaimer text, number_of_questions text)"),
        // The answer key's rows; a candidate's answer sheet is made from them with every mark clear.
        QStringLiteral("CREATE TABLE corvantis.questions (version integer NOT NULL REFERENCES corvantis.bank_versions, "
                       "exam integer NOT NULL CHECK (exam BETWEEN 1 AND 3), id bigint NOT NULL, question text, "
                       "answer1 text, answer2 text, answer3 text, answer4 text, correctanswer1 integer, "
                       "correctanswer2 integer, correctanswer3 integer, correctanswer4 integer, explanation text, "
                       "diagram1 text, question_type text, PRIMARY KEY (version, exam, id))"),
        QStringLiteral("CREATE TABLE corvantis.pictures (version integer NOT NULL "
                       "REFERENCES corvantis.bank_versions, name text NOT NULL, content bytea NOT NULL, "
                       "PRIMARY KEY (version, name))"),
        // The id is made by the candidate's program, so a send repeated after
        // a lost reply finds its attempt stored and stores nothing twice.
        QStringLiteral(
            "CREATE TABLE corvantis.attempts (id uuid PRIMARY KEY, "
            "candidate text NOT NULL DEFAULT current_user, "
            "bank_version integer NOT NULL REFERENCES corvantis.bank_versions, "
            "exam integer NOT NULL CHECK (exam BETWEEN 1 AND 3), candidate_name text, "
            "started timestamp NOT NULL, ended timestamp NOT NULL, seconds_used integer NOT NULL, "
            "questions integer NOT NULL, wrong integer NOT NULL, score integer NOT NULL, "
            "passed boolean NOT NULL, options text NOT NULL DEFAULT '', practice boolean NOT NULL DEFAULT false, "
            "received timestamptz NOT NULL DEFAULT now())"),
        QStringLiteral("CREATE TABLE corvantis.attempt_answers (attempt uuid NOT NULL "
                       "REFERENCES corvantis.attempts ON DELETE CASCADE, position integer NOT NULL, "
                       "question_id bigint NOT NULL, correct boolean NOT NULL, PRIMARY KEY (attempt, position))"),
        QStringLiteral("ALTER TABLE corvantis.attempts ENABLE ROW LEVEL SECURITY"),
        QStringLiteral("ALTER TABLE corvantis.attempt_answers ENABLE ROW LEVEL SECURITY"),
        QStringLiteral("CREATE POLICY own_attempts_read ON corvantis.attempts FOR SELECT TO %1 "
                       "USING (candidate = current_user)"),
        QStringLiteral("CREATE POLICY own_attempts_add ON corvantis.attempts FOR INSERT TO %1 "
                       "WITH CHECK (candidate = current_user)"),
        QStringLiteral("CREATE POLICY own_answers_read ON corvantis.attempt_answers FOR SELECT TO %1 "
                       "USING (EXISTS (SELECT 1 FROM corvantis.attempts a WHERE a.id = attempt))"),
        // Answers only with their attempt: "received" is the time of the
        // transaction that stored it, which no candidate can set, so a stored
        // attempt gets no answers later.
        QStringLiteral("CREATE POLICY own_answers_add ON corvantis.attempt_answers FOR INSERT TO %1 "
                       "WITH CHECK (EXISTS (SELECT 1 FROM corvantis.attempts a WHERE a.id = attempt "
                       "AND a.received = now()))"),
        QStringLiteral("GRANT USAGE ON SCHEMA corvantis TO %1"),
        QStringLiteral("GRANT SELECT ON corvantis.room, corvantis.bank_versions, corvantis.test_information, "
                       "corvantis.questions, corvantis.pictures TO %1"),
        QStringLiteral("GRANT SELECT ON corvantis.attempts, corvantis.attempt_answers TO %1"),
        QStringLiteral("GRANT INSERT (id, candidate, bank_version, exam, candidate_name, started, ended, "
                       "seconds_used, questions, wrong, score, passed, options, practice) ON corvantis.attempts TO %1"),
        QStringLiteral("GRANT INSERT ON corvantis.attempt_answers TO %1"),
    };
    // Only statements with %1 get the role. Each such statement holds one %1, and every %1 in it
    // is replaced.
    for (QString &statement : statements)
        if (statement.contains(QLatin1String("%1")))
            statement = statement.arg(quotedRole);
    return statements;
}

QString roomQuery()
{
    // Gives both fields of RoomInfo, schema_version then candidates_role, in the order readRoom
    // reads them.
    return QStringLiteral("SELECT schema_version, candidates_role FROM corvantis.room");
}

QString schemaExistsQuery()
{
    // Asks the catalog directly, so it works even when the schema and its tables are not there.
    return QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = 'corvantis')");
}

QString roomAndNewestQuery()
{
    // The room row with the newest version, its question count and picture count, in one row. When
    // nothing is published yet, the last three are null.
    return QStringLiteral("SELECT room.schema_version, newest.version, newest.questions, "
                          "newest.pictures FROM corvantis.room LEFT JOIN LATERAL (SELECT version, questions, pictures "
                          "FROM corvantis.bank_versions ORDER BY version DESC LIMIT 1) newest ON true");
}

QString testInformationQuery()
{
    // $1 is the bank version; at most one row matches, since version is the table's primary key.
    return QStringLiteral("SELECT %1 FROM corvantis.test_information WHERE version = $1")
        .arg(bank::testInformationColumns().join(QStringLiteral(", ")));
}

QString questionsQuery()
{
    // exam comes before the question columns, which is why replaceBank reads each bank column one
    // position further on.
    return QStringLiteral("SELECT exam, %1 FROM corvantis.questions WHERE version = $1 ORDER BY exam, id")
        .arg(questionColumns().join(QStringLiteral(", ")));
}

QString picturesQuery()
{
    return QStringLiteral("SELECT name, content FROM corvantis.pictures WHERE version = $1 ORDER BY name");
}

// candidate and received are left out; their defaults fill them with current_user and the
// transaction time. A repeated id stores nothing and reports no row affected.
QString addAttemptStatement()
{
    return QStringLiteral(
        "INSERT INTO corvantis.attempts (id, bank_version, exam, candidate_name, started, ended, "
        "seconds_used, questions, wrong, score, passed, options, practice) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) ON CONFLICT (id) DO NOTHING");
}

// Four parameters a row, numbered on from the previous row. For example, rows=2 gives ($1, $2, $3,
// $4), ($5, $6, $7, $8); sendWaiting calls it only when an attempt has answers.
QString addAttemptAnswersStatement(int rows)
{
    QStringList tuples;
    for (int row = 0; row < rows; ++row) {
        const int first = row * 4 + 1;
        tuples.append(QStringLiteral("($%1, $%2, $%3, $%4)").arg(first).arg(first + 1).arg(first + 2).arg(first + 3));
    }
    return QStringLiteral("INSERT INTO corvantis.attempt_answers (attempt, position, question_id, correct) VALUES ")
           + tuples.join(QStringLiteral(", "));
}

} // namespace room
