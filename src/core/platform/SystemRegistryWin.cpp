/*
 * Wraps RegOpenKeyExA, RegQueryValueExA and RegCloseKey, turning Registry's integer keys and
 * handles into HKEY values and back.
 */
#include "core/platform/SystemRegistry.h"

#include <windows.h>

namespace {

// kLocalMachine, 0x80000002, becomes the negative LONG -2147483646. That widens to
// 0xFFFFFFFF80000002 on a 64-bit handle, the value windows.h gives HKEY_LOCAL_MACHINE.
HKEY toHkey(Registry::Key root)
{
    // Predefined keys are 32-bit values sign-extended to the width of a handle.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

} // namespace

std::optional<Registry::Handle> SystemRegistry::open(Key root, const QByteArray &subKey, quint32 access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(toHkey(root), subKey.constData(), 0, access, &key) != ERROR_SUCCESS)
        return std::nullopt;
    return reinterpret_cast<Handle>(key);
}

bool SystemRegistry::query(Handle key, const QByteArray &valueName, QByteArray &buffer, quint32 &type, quint32 &size)
{
    DWORD valueType = 0;
    // written is both in and out: it carries the room in buffer going in and the bytes written
    // coming back. A value too large fails the call and leaves type and size unchanged.
    DWORD written = static_cast<DWORD>(buffer.size());
    const LONG result = RegQueryValueExA(reinterpret_cast<HKEY>(key), valueName.constData(), nullptr, &valueType,
                                         reinterpret_cast<LPBYTE>(buffer.data()), &written);
    if (result != ERROR_SUCCESS)
        return false;
    type = valueType;
    size = written;
    return true;
}

void SystemRegistry::close(Handle key)
{
    RegCloseKey(reinterpret_cast<HKEY>(key));
}
