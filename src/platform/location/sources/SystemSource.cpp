#include "SystemSource.h"

#include "platform/location/fixes/ReadingLimits.h"

namespace {
double attribute(const QGeoPositionInfo &info, QGeoPositionInfo::Attribute which)
{
    return info.hasAttribute(which) ? info.attribute(which) : -1;
}

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError: return QStringLiteral("access to the position source was refused");
    case QGeoPositionInfoSource::ClosedError: return QStringLiteral("the position source closed");
    case QGeoPositionInfoSource::UpdateTimeoutError: break;
    case QGeoPositionInfoSource::UnknownSourceError: break;
    case QGeoPositionInfoSource::NoError: break;
    }
    return QStringLiteral("the position source reported an error");
}
}

std::unique_ptr<SystemSource> SystemSource::create()
{
    QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source)
        return nullptr;
    return std::unique_ptr<SystemSource>(new SystemSource(source));
}

SystemSource::SystemSource(QGeoPositionInfoSource *source)
    : FixSource(QStringLiteral("system")), m_source(source)
{
    m_source->setParent(this);
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &SystemSource::positionUpdated);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, &SystemSource::errorOccurred);
}

void SystemSource::start()
{
    if (!isFinished())
        m_source->startUpdates();
}

void SystemSource::stop()
{
    m_source->stopUpdates();
}

void SystemSource::positionUpdated(const QGeoPositionInfo &info)
{
    const QGeoCoordinate position = info.coordinate();
    if (!info.isValid() || !position.isValid()) {
        ++m_counts.corruptLines;
        return;
    }
    ++m_counts.fixes;
    emit fixAvailable(CLLocation({position.latitude(), position.longitude()},
                                 attribute(info, QGeoPositionInfo::HorizontalAccuracy),
                                 attribute(info, QGeoPositionInfo::Direction),
                                 ReadingLimits::speedOrUnknown(attribute(info, QGeoPositionInfo::GroundSpeed)),
                                 info.timestamp().toUTC()));
}

void SystemSource::errorOccurred(QGeoPositionInfoSource::Error error)
{
    // A timeout only means no fix yet (indoors, cold start); the source keeps trying.
    if (error == QGeoPositionInfoSource::UpdateTimeoutError)
        return;
    m_source->stopUpdates();
    finish(FixSourceEnd::Kind::Failed, describe(error));
}
