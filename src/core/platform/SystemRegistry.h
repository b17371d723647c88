#pragma once

#include "core/platform/Registry.h"

// The registry of the machine. On Windows it is the real one. Other systems
// have none, so this one answers the single value the program looks up there:
// SOFTWARE\Microsoft\Shared Tools\MSINFO, value PATH, under HKEY_LOCAL_MACHINE
// holds the command of a system information program installed on the machine
// (the first found in PATH of a few common ones); every other key is missing.
class SystemRegistry final : public Registry
{
public:
    std::optional<Handle> open(Key root, const QByteArray &subKey, quint32 access) override;
    bool query(Handle key, const QByteArray &valueName, QByteArray &buffer, quint32 &type, quint32 &size) override;
    void close(Handle key) override;
};
