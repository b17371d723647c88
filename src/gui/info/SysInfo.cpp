#include "gui/info/SysInfo.h"

#include "gui/platform/Launcher.h"
#include "gui/platform/Prompts.h"

#include <QFileInfo>

namespace sysinfo {

namespace {

constexpr int kBufferSize = 1024;

// The bytes the registry wrote, less the NUL that ends a string value.
QByteArray cut(const QByteArray &buffer, quint32 size)
{
    const int written = static_cast<int>(qMin<quint32>(size, kBufferSize));
    if (written > 0 && buffer.at(written - 1) == '\0')
        return buffer.left(written - 1);
    return buffer.left(written);
}

// "&h" and two hexadecimal digits for each byte, the last byte first.
QString hexNumber(const QByteArray &bytes)
{
    QString text = QStringLiteral("&h");
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        text += QStringLiteral("%1").arg(static_cast<uchar>(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace

bool getKeyValue(Registry &registry, Registry::Key keyRoot, const QString &keyName, const QString &subKeyRef,
                 QString &keyVal)
{
    const std::optional<Registry::Handle> key = registry.open(keyRoot, keyName.toLocal8Bit(), Registry::kAllAccess);
    if (!key) {
        keyVal = QLatin1String("");
        return false;
    }
    QByteArray buffer(kBufferSize, '\0');
    quint32 type = 0;
    quint32 size = kBufferSize;
    if (!registry.query(*key, subKeyRef.toLocal8Bit(), buffer, type, size)) {
        keyVal = QLatin1String("");
        registry.close(*key);
        return false;
    }
    const QByteArray value = cut(buffer, size);
    if (type == Registry::kString)
        keyVal = QString::fromLocal8Bit(value);
    else if (type == Registry::kNumber)
        keyVal = hexNumber(value);
    registry.close(*key);
    return true;
}

void startSysInfo(Registry &registry, Launcher &launcher, Prompts &prompts, QWidget *parent)
{
    QString sysInfoPath = QLatin1String("");
    if (getKeyValue(registry, Registry::kLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), sysInfoPath)) {
        // The stored command is started as it stands, without looking for its file.
        if (launcher.startProgram(sysInfoPath))
            return;
    } else if (getKeyValue(registry, Registry::kLocalMachine,
                           QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                           sysInfoPath)) {
        // The folder is used as stored: no backslash added or taken away.
        const QString tool = sysInfoPath + QStringLiteral("\\MSINFO32.EXE");
        if (QFileInfo(tool).isFile() && launcher.startProgram(tool))
            return;
    }
    prompts.message(parent, QString::fromLatin1(kUnavailable));
}

} // namespace sysinfo
