#include "RouteRecorder.h"

#include "PointRecord.h"
#include "screenkit/InstallKey.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QPointer>

RouteRecorder::RouteRecorder(UserDefaults &defaults, DatabaseReference root, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_root(std::move(root))
{
}

bool RouteRecorder::isRecording() const
{
    return m_defaults.contains(DefaultsKeys::RecordingRoute);
}

QString RouteRecorder::routeKey() const
{
    return m_defaults.string(DefaultsKeys::RecordingRoute).value_or(QString());
}

bool RouteRecorder::restore()
{
    resetRun();
    return isRecording();
}

void RouteRecorder::start(const QString &routeKey)
{
    resetRun();
    m_defaults.setString(DefaultsKeys::RecordingRoute, routeKey);
}

void RouteRecorder::stop()
{
    m_defaults.remove(DefaultsKeys::RecordingRoute);
    resetRun();
}

void RouteRecorder::resetRun()
{
    m_collected.clear();
    m_totalDistance = 0;
    m_order = 0;
    m_lastSegment.reset();
}

RouteRecorder::Progress RouteRecorder::record(const QList<CLLocation> &locations, const Readout &readout)
{
    const RecordingStep step = RecordingStep::take(m_collected, locations);
    Progress progress;
    if (step.segment) {
        progress.segment = step.segment;
        progress.segmentIsNew = m_lastSegment != step.segment;
        m_lastSegment = step.segment;
    }
    if (step.point) {
        m_totalDistance += step.point->distance;
        ++m_order;
        writePoint(*step.point, readout);
        progress.pointWritten = true;
    }
    return progress;
}

// The database keeps a point whose write fails to reach the server and sends it later; a
// refused write is logged with the key it was meant for.
void RouteRecorder::writePoint(const RecordingStep::Point &point, const Readout &readout)
{
    const QString key = routeKey();
    const PointRecord record{point.position, readout.speedFigure, Clock::now(), m_order, readout.unitCaption};
    m_root.child(InstallKey::value())
        .child(DatabaseNames::RouteList)
        .child(key)
        .childByAutoId()
        .setValue(record.toValue(), [self = QPointer(this), key](std::optional<DatabaseError> error) {
            if (error)
                qWarning("route point for %s not stored: %s", qUtf8Printable(key), qUtf8Printable(error->message));
            else if (self)
                ++self->m_storedPointCount;
        });
}
