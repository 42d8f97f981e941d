#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// A tiny filesystem of its own, so a test can fill it up (needs the right to mount).
struct SmallFilesystem
{
    SmallFilesystem()
    {
        mounted = QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=128k", "tmpfs", dir.path()}) == 0;
    }
    ~SmallFilesystem()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {dir.path()});
    }
    // Writes a filler file until the filesystem has no room left.
    void fill() const
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size()) {}
    }
    QTemporaryDir dir;
    bool mounted = false;
};
