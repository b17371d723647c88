#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The folder every fuzz input is written into: one per run, emptied before
// each input so that no input sees what the one before it left behind.
class FuzzFolder
{
public:
    FuzzFolder()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv); // lives as long as the process
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void clear()
    {
        QDir dir(m_dir.path());
        dir.removeRecursively();
        dir.mkpath(m_dir.path());
    }

    void write(const QString &name, const uint8_t *data, size_t size)
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file));
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }

private:
    QTemporaryDir m_dir;
};
