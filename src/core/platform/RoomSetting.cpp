/*
 * Keeps the last room address under "room/address" in the per-user QSettings store, with any
 * password stripped by room::withoutPassword before it is written.
 */
#include "core/platform/RoomSetting.h"

#include "core/room/RoomAddress.h"

#include <QSettings>

namespace roomsetting {
namespace {

const QString kKey = QStringLiteral("room/address");

const QString kOrganisation = QStringLiteral("Corvantis");

} // namespace

QString remembered()
{
    return QSettings(kOrganisation, kOrganisation).value(kKey).toString();
}

void remember(const QString &address)
{
    QSettings(kOrganisation, kOrganisation).setValue(kKey, room::withoutPassword(address));
}

} // namespace roomsetting
