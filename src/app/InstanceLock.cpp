#include "InstanceLock.h"

#include <QDir>
#include <QTemporaryFile>

namespace {
const QString kLockFileName = QStringLiteral("tachora.lock");

// Why nothing can be written in `folder` (a full disk, a read-only mount, no permission), found
// by trying: the lock file says only that it failed.
QString whyUnwritable(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("tachora-probe-XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    const QByteArray block(4096, '\0');
    if (probe.write(block) != block.size() || !probe.flush())
        return probe.errorString();
    return QStringLiteral("the reason is unknown");
}
}

InstanceLock::InstanceLock(const QString &dataDirectory)
    : m_dataDirectory(dataDirectory),
      m_file(QDir(dataDirectory).filePath(kLockFileName))
{
    // The app runs for hours: only a holder that is gone makes the lock stale, never its age.
    m_file.setStaleLockTime(0);
}

std::optional<QString> InstanceLock::take(int waitMs)
{
    if (m_file.tryLock(waitMs))
        return std::nullopt;
    if (m_file.error() != QLockFile::LockFailedError)
        return QStringLiteral("cannot take the lock file \"%1\": %2")
            .arg(QDir(m_dataDirectory).filePath(kLockFileName), whyUnwritable(m_dataDirectory));
    const QString running =
        QStringLiteral("the app already runs with the data directory \"%1\" (%2)").arg(m_dataDirectory, holder());
    if (waitMs <= 0)
        return running;
    return QStringLiteral("%1; waited %2 s for it to end").arg(running).arg(waitMs / 1000.0);
}

QString InstanceLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_file.getLockInfo(&pid, &host, &application))
        return QStringLiteral("its process is unknown");
    return QStringLiteral("process %1").arg(pid);
}
