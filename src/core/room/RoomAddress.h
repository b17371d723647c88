#pragma once

#include <QString>

// A training room's address as libpq takes it: a URI
// (postgresql://login@host/room) or key=value words (host=... dbname=...).
namespace room {

// The address with any password taken out, to be remembered or shown.
QString withoutPassword(const QString &address);

// The address with the login given in place of the one it names (if any).
QString withLogin(const QString &address, const QString &login);

// The login the address names; empty when it names none (libpq then takes the system user's).
QString loginOf(const QString &address);

// "room on host" (or "room on this computer" for a local socket): how messages name the room.
QString describe(const QString &address);

// The name of the room's cache folder: the server, port and database in
// letters a file name may hold, so two rooms never share a cache.
QString cacheFolderName(const QString &address);

} // namespace room
