#include "InstanceLock.h"

#include <QDir>

namespace {
const QString kLockFileName = QStringLiteral("tachora.lock");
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
        return QStringLiteral("cannot take the lock file \"%1\"").arg(QDir(m_dataDirectory).filePath(kLockFileName));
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
