/*
 * Turns the reports of a Qt Positioning backend into CLLocation fixes. start() arms the first-fix
 * timer and asks for updates; each valid report stops the timer, is counted and goes out through
 * fixAvailable. A missing backend, a backend error and the timer running out all end in fail(),
 * which stops the updates before it finishes the source. The fix count is the shared state: while
 * it is zero the deadline applies and a failure also sets the origin.
 */
#include "SystemSource.h"

#include "platform/location/fixes/ReadingLimits.h"

namespace {
const QString kName = QStringLiteral("system");

// An attribute the report lacks becomes -1, so a fix without a direction, say, carries a course of
// -1.
double attribute(const QGeoPositionInfo &info, QGeoPositionInfo::Attribute which)
{
    return info.hasAttribute(which) ? info.attribute(which) : -1;
}

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError: return QStringLiteral("access to the position source was refused");
    case QGeoPositionInfoSource::ClosedError: return QStringLiteral("the position source closed");
    // errorOccurred() returns before describing a timeout, so this case is here only to keep the
    // switch complete without a default.
    case QGeoPositionInfoSource::UpdateTimeoutError: break;
    case QGeoPositionInfoSource::UnknownSourceError: break;
    case QGeoPositionInfoSource::NoError: break;
    }
    return QStringLiteral("the position source reported an error");
}

QGeoPositionInfoSource *backendSource(const SystemSource::Backend &backend)
{
    if (backend.plugin.isEmpty())
        return QGeoPositionInfoSource::createDefaultSource(backend.parameters, nullptr);
    return QGeoPositionInfoSource::createSource(backend.plugin, backend.parameters, nullptr);
}
}

std::unique_ptr<SystemSource> SystemSource::create(const Backend &backend)
{
    // The constructor is private, which rules out std::make_unique. A null backend is passed on as
    // it is and reported by start().
    return std::unique_ptr<SystemSource>(new SystemSource(backendSource(backend)));
}

SystemSource::SystemSource(QGeoPositionInfoSource *source) : FixSource(kName), m_source(source)
{
    m_firstFixDeadline.setSingleShot(true);
    m_firstFixDeadline.setInterval(kFirstFixTimeoutMs);
    connect(&m_firstFixDeadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no position within %1 s").arg(kFirstFixTimeoutMs / 1000)); });
    if (!m_source)
        return;
    // The backend was created without a parent; from here on it is deleted together with this
    // object.
    m_source->setParent(this);
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &SystemSource::positionUpdated);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, &SystemSource::errorOccurred);
}

void SystemSource::start()
{
    if (isFinished())
        return;
    if (!m_source) {
        // Later, so that whoever starts the source hears of its end as of any other.
        QTimer::singleShot(0, this, [this] {
            fail(QStringLiteral("no position service is available (Qt Positioning found no backend)"));
        });
        return;
    }
    // A restart after fixes have come arms no deadline, so a later silence cannot end the source.
    if (m_counts.fixes == 0)
        m_firstFixDeadline.start();
    m_source->startUpdates();
}

void SystemSource::stop()
{
    m_firstFixDeadline.stop();
    if (m_source)
        m_source->stopUpdates();
}

void SystemSource::positionUpdated(const QGeoPositionInfo &info)
{
    const QGeoCoordinate position = info.coordinate();
    // An invalid report is counted but leaves the deadline running: a backend that sends nothing
    // else still fails after 10 s.
    if (!info.isValid() || !position.isValid()) {
        ++m_counts.corruptLines;
        return;
    }
    m_firstFixDeadline.stop();
    ++m_counts.fixes;
    const QDateTime reported = info.timestamp().toUTC();
    const QDateTime time = ReadingLimits::liveFixTime(reported);
    // Counts the fixes whose time liveFixTime() changed from the reported one.
    m_counts.clockTimed += time != reported ? 1 : 0;
    emit fixAvailable(CLLocation({position.latitude(), position.longitude()},
                                 attribute(info, QGeoPositionInfo::HorizontalAccuracy),
                                 attribute(info, QGeoPositionInfo::Direction),
                                 ReadingLimits::speedOrUnknown(attribute(info, QGeoPositionInfo::GroundSpeed)), time));
}

void SystemSource::errorOccurred(QGeoPositionInfoSource::Error error)
{
    // A timeout only means no fix yet (indoors, cold start); the first fix has its own deadline.
    if (error == QGeoPositionInfoSource::UpdateTimeoutError)
        return;
    fail(describe(error));
}

void SystemSource::fail(const QString &reason)
{
    // Also stops the deadline, so an error before the first fix is not followed by a second
    // failure from the timer.
    stop();
    // Before its first fix the source counts as not found: the screen then says how to start one.
    if (m_counts.fixes == 0)
        setOrigin({FixOrigin::Kind::Live, {}, {kName}});
    finish(FixSourceEnd::Kind::Failed, reason);
}
