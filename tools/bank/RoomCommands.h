#pragma once

#include <QString>
#include <QTextStream>

// The teacher's commands of a training room (varnex_bank room ...): the room
// made in a database, banks published to it, candidates' logins, and the
// results sent. Each returns the process exit code: 0 on success, 1 on a fault.
namespace banktool {

// Makes the room's schema and its candidates' group role in one transaction;
// a room that exists is left as it is.
int roomInitCommand(const QString &address, QTextStream &out, QTextStream &err);
// Checks the bank and copies its exams, test information and pictures to the
// room as a new version, in one transaction.
int roomPublishCommand(const QString &bankFile, const QString &address, QTextStream &out, QTextStream &err);
// Makes a login in the room's group; the password is generated and printed
// once, or read from passwordFile (its first line) when that is given.
int roomAddCandidateCommand(const QString &address, const QString &name, const QString &passwordFile, QTextStream &out,
                            QTextStream &err);
// Removes a candidate's login; the attempts sent stay.
int roomRemoveCandidateCommand(const QString &address, const QString &name, QTextStream &out, QTextStream &err);
// Lists the candidates' logins.
int roomCandidatesCommand(const QString &address, QTextStream &out, QTextStream &err);
// Prints every attempt sent, as text columns or CSV.
int roomResultsCommand(const QString &address, const QString &format, QTextStream &out, QTextStream &err);
// The teacher's report over the attempts sent (exam 0: every exam), study-mode
// practice left out, each candidate's first attempt of an exam unless
// allAttempts; text, csv or html, to outputFile when one is given.
int roomReportCommand(const QString &address, int exam, const QString &format, bool allAttempts,
                      const QString &outputFile, QTextStream &out, QTextStream &err);

} // namespace banktool

namespace banktool {

// The synopses and descriptions of the room commands, for the usage text.
QList<QPair<QString, QString>> roomUsage();
// Runs "room SUBCOMMAND ..." (the arguments after "room"); 2 with nothing run
// when the subcommand or its arguments are wrong.
int roomCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace banktool
