#include "core/platform/SystemRegistry.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <cstring>

namespace {

constexpr Registry::Handle kToolKey = 1;

// System information programs of the common desktops, best first.
const char *const kTools[] = {
    "hardinfo2",           "hardinfo",          "kinfocenter", "gnome-system-monitor",
    "mate-system-monitor", "xfce4-taskmanager", "lshw-gtk",
};

// The absolute folders of PATH: a relative entry such as "." would find a
// program of the current folder (a bank's folder) by the tool's name.
QStringList absolutePathFolders()
{
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    return folders;
}

// The command line of the first tool installed, or nothing.
QByteArray toolCommand()
{
    const QStringList folders = absolutePathFolders();
    if (folders.isEmpty())
        return {};
    for (const char *tool : kTools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool), folders);
        if (path.isEmpty())
            continue;
        const QString quoted = path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
        return quoted.toLocal8Bit();
    }
    return {};
}

} // namespace

std::optional<Registry::Handle> SystemRegistry::open(Key root, const QByteArray &subKey, quint32)
{
    // Registry names are compared without regard to case.
    if (root != kLocalMachine || qstricmp(subKey.constData(), "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO") != 0)
        return std::nullopt;
    if (toolCommand().isEmpty())
        return std::nullopt;
    return kToolKey;
}

bool SystemRegistry::query(Handle key, const QByteArray &valueName, QByteArray &buffer, quint32 &type, quint32 &size)
{
    if (key != kToolKey || qstricmp(valueName.constData(), "PATH") != 0)
        return false;
    const QByteArray value = toolCommand() + '\0';
    if (value.size() == 1 || value.size() > buffer.size())
        return false;
    std::memcpy(buffer.data(), value.constData(), static_cast<size_t>(value.size()));
    type = kString;
    size = static_cast<quint32>(value.size());
    return true;
}

void SystemRegistry::close(Handle)
{
}
