/*
 * Joins a training room and keeps what later sends need. join loops over the login dialog; each
 * pass connects and fetches the newest bank on a worker thread while a wait notice shows. A
 * refused login asks again. Otherwise it returns a link on the fetched version, or falls back to a
 * cached bank the user agrees to, or returns nothing. The link holds the full address, login and
 * password for sendWaiting, which pushes outbox attempts with a short timeout, and for statusText,
 * which reports the bank version and the outbox count.
 */
#include "gui/room/RoomLink.h"

#include "core/platform/RoomSetting.h"
#include "core/room/PgConnection.h"
#include "core/room/RoomAddress.h"
#include "core/room/RoomClient.h"
#include "gui/platform/Prompts.h"
#include "gui/room/RoomLoginDialog.h"
#include "gui/room/RoomWaitNotice.h"

#include <QDir>

namespace {

// A send waits no longer than this for the room, so the score sheet is never held up long.
constexpr int kSendSeconds = 3;

} // namespace

RoomLink::RoomLink(QString address, QString login, QString password, QString cacheFolder, int version)
    : m_address(std::move(address))
    , m_login(std::move(login))
    , m_password(std::move(password))
    , m_cacheFolder(std::move(cacheFolder))
    , m_version(version)
{
}

std::unique_ptr<RoomLink> RoomLink::join(Prompts &prompts, const QString &address, const QString &dataFolder)
{
    QString login = room::loginOf(address);
    // where is the address with any password stripped, shown in the dialog and remembered; full,
    // built below, is what is connected to.
    QString where = room::withoutPassword(address);
    // Left only by a return; a refused login goes round again with the address and login last
    // typed.
    for (;;) {
        RoomLoginDialog dialog(where, login);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        where = room::withoutPassword(dialog.address());
        login = dialog.login();
        // A password typed into the address is used, never remembered.
        const QString full = room::withLogin(dialog.address(), login);
        // An empty login field falls back to the login written into the address.
        if (login.isEmpty())
            login = room::loginOf(full);
        // Each room gets its own cache folder under the data folder, named from the full address.
        const QString cache = QDir(dataFolder).filePath(room::cacheFolderName(full));
        const QString named = room::describe(full);

        // The login and the fetch run on a thread of their own: when a whole
        // class joins at once they can take most of a minute, and the window
        // saying so keeps painting meanwhile. The connection stays on that thread.
        PgConnection::Refusal refusal = PgConnection::Refusal::Unreachable;
        QString problem;
        std::optional<room::Fetched> fetched;
        const QString password = dialog.password();
        // The lambda reports through problem, refusal and fetched, captured by reference and read
        // once run returns.
        RoomWaitNotice::run(
            QStringLiteral("Joining the training room %1 as %2...\n\nWhen a whole class joins at once, this can "
                           "take up to a minute.")
                .arg(named, login),
            [&] {
                Result<std::unique_ptr<PgConnection>> server =
                    room::connectToJoin(full, password, PgConnection::kConnectSeconds, room::kJoinTries, &refusal);
                if (!server) {
                    problem = server.error();
                    return;
                }
                Result<room::Fetched> newest = room::fetchNewest(**server, cache, login);
                if (newest)
                    fetched = *newest;
                else
                    problem = newest.error();
            });
        // Only a refused login with no bank fetched asks again.
        if (!fetched && refusal == PgConnection::Refusal::Login) {
            prompts.message(nullptr,
                            QStringLiteral("The training room %1 refused the login %2: the password is wrong, or "
                                           "the login was removed by the teacher.\n\n%3")
                                .arg(named, login, problem),
                            Prompts::Icon::Warning);
            continue;
        }
        if (fetched) {
            // Only the password-free address is remembered.
            roomsetting::remember(where);
            // The version named here and stored in the link is fetched->version, the one the
            // unfinished exam stays on.
            if (fetched->keptForUnfinished)
                prompts.message(nullptr,
                                QStringLiteral("An unfinished exam is kept on bank version %1; the room's newer "
                                               "version is taken once it is finished.")
                                    .arg(fetched->version),
                                Prompts::Icon::Information);
            return std::unique_ptr<RoomLink>(new RoomLink(full, login, password, cache, fetched->version));
        }
        // Any other failure falls back to the cache; a cached version of 0 means no bank of the
        // room is kept.
        const int cached = room::cachedVersion(cache);
        if (cached == 0) {
            prompts.message(nullptr,
                            QStringLiteral("The training room %1 cannot be used, and no bank of it is kept on this "
                                           "computer. The program works with its own bank.\n\n%2")
                                .arg(named, problem),
                            Prompts::Icon::Warning);
            return nullptr;
        }
        const Prompts::Answer useCache = prompts.askYesNo(
            nullptr,
            QStringLiteral("The training room %1 cannot be used now:\n%2\n\nTake the exams on the room's bank "
                           "(version %3) kept on this computer? Your results are sent to the room when it can be "
                           "reached again.")
                .arg(named, problem)
                .arg(cached),
            Prompts::Icon::Warning);
        if (useCache != Prompts::Answer::Yes)
            return nullptr;
        // The login is set on the cache before it is used; if that fails, the program keeps its
        // own bank.
        if (Result<void> used = room::useLogin(cache, login); !used) {
            prompts.message(nullptr, used.error(), Prompts::Icon::Warning);
            return nullptr;
        }
        roomsetting::remember(where);
        return std::unique_ptr<RoomLink>(new RoomLink(full, login, dialog.password(), cache, cached));
    }
}

// No connection is opened when the count cannot be read or is zero; a failed connection is dropped
// silently, the attempts staying in the outbox.
void RoomLink::sendWaiting(Database &bank)
{
    const Result<int> waiting = room::waitingCount(bank);
    if (!waiting || *waiting == 0)
        return;
    Result<std::unique_ptr<PgConnection>> server = PgConnection::open(m_address, m_password, kSendSeconds);
    if (server)
        (void)room::sendWaiting(**server, bank, m_login); // what is not sent waits; the status line says so
}

QString RoomLink::statusText(Database &bank) const
{
    const Result<int> waiting = room::waitingCount(bank);
    // An unreadable count reads as zero, "every result sent"; a count of 3 gives "3 results wait
    // to be sent."
    const int count = waiting ? *waiting : 0;
    return QStringLiteral("Training room: %1, bank version %2; %3")
        .arg(room::describe(m_address))
        .arg(m_version)
        .arg(count == 0   ? QStringLiteral("every result sent.")
             : count == 1 ? QStringLiteral("1 result waits to be sent.")
                          : QStringLiteral("%1 results wait to be sent.").arg(count));
}
