#pragma once

#include <QString>

#include <memory>

class Database;
class Prompts;

// The training room the program works with: where its cached bank is, the
// login, and the password, held in memory only for the sends of this run.
// Joining asks for the login, takes the newest bank into the cache, and
// offers the cached bank when the room cannot be reached.
class RoomLink
{
public:
    // Joins the room at address (the login dialog first); nothing when the
    // user cancels or no bank of the room can be used: the program then works
    // on its own bank. dataFolder is the user's data folder.
    static std::unique_ptr<RoomLink> join(Prompts &prompts, const QString &address, const QString &dataFolder);

    QString cacheFolder() const { return m_cacheFolder; }
    QString login() const { return m_login; }

    // Sends the attempts waiting in the bank's outbox; a room that cannot be
    // reached is given up on after a few seconds, the attempts kept for later.
    void sendWaiting(Database &bank);
    // "Training room: room on server, version 3; 1 result waits to be sent."
    QString statusText(Database &bank) const;

private:
    RoomLink(QString address, QString login, QString password, QString cacheFolder, int version);

    QString m_address;
    QString m_login;
    QString m_password;
    QString m_cacheFolder;
    int m_version = 0;
};
