#pragma once

#include "core/Result.h"
#include "core/room/PgConnection.h"

#include <QString>

#include <memory>

class Database;

// What a candidate's program does with a training room: it takes the newest
// published bank into a cache (an ordinary bank file with its pictures, in a
// folder of its own) and sends the attempts stored in that bank. The exams
// themselves run on the cache as on any bank. Teachers' commands (the bank
// tool) share readRoom.
namespace room {

struct RoomInfo {
    int schemaVersion = 0;
    QString candidatesRole;
};
// The room in the connected database; fails when there is none or when it
// was made by a newer program than this one.
Result<RoomInfo> readRoom(PgConnection &server);

// How many times a join tries to connect before it gives up.
constexpr int kJoinTries = 2;
// Connects for a join. A class that joins at once can keep the server from
// taking a connection in time; the join then waits a moment, not the same for
// everyone, and tries again allowing three times as long (then five times),
// tries times in all. A refused login, or a server that is not there at all,
// is not tried again.
Result<std::unique_ptr<PgConnection>> connectToJoin(const QString &address, const QString &password,
                                                    int timeoutSeconds = PgConnection::kConnectSeconds,
                                                    int tries = kJoinTries, PgConnection::Refusal *refusal = nullptr);

struct Fetched {
    int version = 0;      // the version the cache now holds
    int questions = 0;    // the questions of that version
    bool changed = false; // whether it was fetched now (else the cache had it)
    // The cache holds an unfinished exam, so it kept its older version.
    bool keptForUnfinished = false;
};
// Takes the room's newest bank version into cacheFolder unless the bank there
// has it already, and records login as the one whose attempts are stored
// from now on. The pictures are written first and the bank's tables are
// replaced in one transaction, so a failure leaves the cache as it was.
Result<Fetched> fetchNewest(PgConnection &server, const QString &cacheFolder, const QString &login);

// The version the cache in cacheFolder holds; 0 when there is no cache.
int cachedVersion(const QString &cacheFolder);
// Records login in the cache, when the server is away.
Result<void> useLogin(const QString &cacheFolder, const QString &login);

// Sends the attempts of the login in the outbox of the bank, oldest first,
// each with its answers in one transaction, and takes each out of the outbox
// once the server has it. An attempt the server already holds (its reply was
// lost) is not stored again. The number sent; a failure after some were sent
// keeps the rest.
Result<int> sendWaiting(PgConnection &server, Database &bank, const QString &login);
// The attempts in the outbox.
Result<int> waitingCount(Database &bank);

} // namespace room
