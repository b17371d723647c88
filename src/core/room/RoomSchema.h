#pragma once

#include <QString>
#include <QStringList>

// The training room's tables on the PostgreSQL server: one schema, owned by
// the teacher who made it, holding the published bank versions and the
// attempts the candidates send. The server, not the program, decides who may
// read and write what:
// - the candidates' group role may read the room, the bank versions and their
//   questions, test information and pictures, and nothing of them may it change;
// - it may add attempts (and their answers) only as the login it is, read only
//   its own, and change or delete none (row-level security keyed on current_user).
namespace room {

inline constexpr char kSchema[] = "corvantis";
// The layout of the tables below. A room made by a later program may be
// newer; this program then refuses it rather than misread it.
inline constexpr int kSchemaVersion = 1;

// The group role of a room's candidates, derived from the database's name
// (role names are shared by every database of a server).
QString candidatesRole(const QString &database);

// The question fields as the server's questions table names them (lower
// case), in the order of bank::questionColumns().
QStringList questionColumns();

// Everything init makes, in order, for the group role quoted as given.
QStringList schemaStatements(const QString &quotedRole);

// The schema's version and the candidates' role; no row when there is no room.
QString roomQuery();
// Whether the room's schema is in the database: one row, true or false.
QString schemaExistsQuery();

// The room and its newest published version in one round trip: schema
// version, version, questions, pictures; the version's
// columns are Null before the first publish. Fails when there is no room.
QString roomAndNewestQuery();
// A version's test information, in the order of bank::testInformationColumns(); binds the version.
QString testInformationQuery();
// A version's questions: exam, then questionColumns(); binds the version.
QString questionsQuery();
// A version's pictures: name, content; binds the version.
QString picturesQuery();

// Stores an attempt unless one of that id is stored already; binds id,
// bank_version, exam, candidate_name, started, ended, seconds_used,
// questions, wrong, score, passed, options (what differed from the standard
// exam, "" for none), practice (study mode). The login is the server's current_user.
QString addAttemptStatement();
// The answers of an attempt stored in the same transaction, `rows` of them;
// each binds attempt, position, question_id, correct.
QString addAttemptAnswersStatement(int rows);

} // namespace room
