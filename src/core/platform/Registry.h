#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Reads values of the Windows registry, one call for each of RegOpenKeyExA,
// RegQueryValueExA and RegCloseKey. Names and values travel as bytes in the
// system's ANSI code page; the caller turns them into text.
class Registry
{
public:
    using Key = quint32;     // a predefined root key, such as HKEY_LOCAL_MACHINE
    using Handle = quintptr; // an open key

    static constexpr Key kLocalMachine = 0x80000002;
    // Query value, set value, create sub-key, enumerate sub-keys, notify, create link, read control.
    static constexpr quint32 kAllAccess = 0x2003F;
    static constexpr quint32 kString = 1; // REG_SZ
    static constexpr quint32 kNumber = 4; // REG_DWORD, least significant byte first

    virtual ~Registry() = default;

    // Opens subKey under root with the access mask; nothing when it cannot be opened.
    virtual std::optional<Handle> open(Key root, const QByteArray &subKey, quint32 access) = 0;
    // Reads the value into buffer (whose size is the room there is) and sets
    // type and size (bytes written). False when the value is missing or does not fit.
    virtual bool query(Handle key, const QByteArray &valueName, QByteArray &buffer, quint32 &type, quint32 &size) = 0;
    virtual void close(Handle key) = 0;
};
