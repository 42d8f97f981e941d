/*
 * Holds what sources of different kinds share: where their fixes come from and how they end, each
 * announced only on a real change.
 */
#include "FixSource.h"

#include <QDebug>

FixSource::FixSource(QString description) : m_description(std::move(description)) {}

void FixSource::setOrigin(const FixOrigin &origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    emit originChanged();
}

void FixSource::finish(FixSourceEnd::Kind kind, const QString &reason)
{
    // The first end wins; a later call neither logs nor replaces its reason.
    if (m_end)
        return;
    m_end = FixSourceEnd{kind, reason};
    const QString line = QStringLiteral("GPS source %1 %2: %3 (%4)")
                             .arg(m_description, kind == FixSourceEnd::Kind::Ended ? QStringLiteral("ended")
                                                                                    : QStringLiteral("failed"),
                                  reason, counts().summary());
    if (kind == FixSourceEnd::Kind::Ended)
        qInfo().noquote() << line;
    else
        qWarning().noquote() << line;
    // Emitted last, so isFinished() is already true for listeners.
    emit finished(*m_end);
}
