/*
 * Keeps a route recording going across launches and writes its points to the database in order.
 * The route key in the defaults is the sign that a recording runs: start sets it, stop removes it
 * and restore picks it up. Each batch passes through RecordingStep, and a point it yields is
 * numbered and written; after a restore, points are held until the highest stored number is known.
 * The counter m_run, raised on each reset, lets late database answers see that their run is over.
 */
#include "RouteRecorder.h"

#include "HighestOrder.h"
#include "screenkit/RouteKey.h"
#include "screenkit/InstallKey.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QPointer>
#include <algorithm>
#include <utility>

RouteRecorder::RouteRecorder(UserDefaults &defaults, DatabaseReference root, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_root(std::move(root)), m_summaryUpkeep(defaults, m_root)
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

// True means a recording goes on, though its point numbers may still be unknown; record holds
// points until they are.
bool RouteRecorder::restore()
{
    resetRun();
    m_summaryUpkeep.rebuildNoted();
    if (!isRecording())
        return false;
    const auto key = m_defaults.string(DefaultsKeys::RecordingRoute);
    if (!key || !RouteKey::isValid(*key)) {
        qWarning("The stored recording name %s cannot be a route key; it is dropped and no recording goes on.",
                 key ? qUtf8Printable(QLatin1Char('"') + *key + QLatin1Char('"')) : "(not text)");
        m_defaults.remove(DefaultsKeys::RecordingRoute);
        return false;
    }
    continueOrderAfterStored(*key);
    return true;
}

// The numbering comes from what this installation holds, so a recording resumed offline
// stores its points at once; a read that waited on the server could hold them forever.
void RouteRecorder::continueOrderAfterStored(const QString &routeKey)
{
    // Cleared before the read: if the answer came at once, clearing it afterwards would hold all
    // later points back for good.
    m_orderKnown = false;
    // An answer may come after the recorder is gone or another run has begun; either makes it
    // void.
    const auto stillThisRun = [self = QPointer(this), run = m_run] { return self && self->m_run == run; };
    routeReference(routeKey).readHeldLocally(
        [this, stillThisRun, routeKey](const DataSnapshot &route) {
            if (!stillThisRun())
                return;
            const HighestOrder::Result highest = HighestOrder::of(route);
            if (highest.order) {
                m_order = *highest.order;
                m_summaryUpkeep.resume(routeKey, route.value(), routeReference(routeKey).heldLocallyIsWhole());
            } else {
                m_summaryUpkeep.abandon(routeKey);
                goOnAsNewRoute(routeKey, highest.problem);
            }
            writeHeldPoints();
        },
        [this, stillThisRun, routeKey](const DatabaseError &error) {
            if (!stillThisRun())
                return;
            m_summaryUpkeep.abandon(routeKey);
            goOnAsNewRoute(routeKey, QStringLiteral("its points cannot be read: %1").arg(error.message));
            writeHeldPoints();
        });
}

// Numbering on from an unknown or broken "Order" would repeat or scramble the route's points,
// so they are left as they are and the points of this run start a route of their own.
void RouteRecorder::goOnAsNewRoute(const QString &routeKey, const QString &why)
{
    // The new key starts at least one second after the old, even if the clock was set back: with
    // an old start of 1000 and a clock at 990 it gets 1001, with a clock at 2000 it gets 2000.
    const qint64 startSeconds = std::max(Clock::now().toSecsSinceEpoch(), RouteKey::startSecondsOf(routeKey) + 1);
    const QString newKey = RouteKey::make(startSeconds, RouteKey::nameOf(routeKey));
    qWarning("The recording %s is not continued: %s. It goes on as the new route %s.",
             qUtf8Printable(QLatin1Char('"') + routeKey + QLatin1Char('"')), qUtf8Printable(why),
             qUtf8Printable(QLatin1Char('"') + newKey + QLatin1Char('"')));
    // Stored before the held points go out, since writePoint looks up the route key there.
    m_defaults.setString(DefaultsKeys::RecordingRoute, newKey);
    m_order = 0;
}

DatabaseReference RouteRecorder::routeReference(const QString &routeKey) const
{
    return m_root.child(InstallKey::value()).child(DatabaseNames::RouteList).child(routeKey);
}

void RouteRecorder::writeHeldPoints()
{
    m_orderKnown = true;
    // Held points go out in the order they were taken: after a highest stored order of 7, two of
    // them get 8 and 9.
    const QList<PointRecord> held = std::exchange(m_heldPoints, {});
    for (PointRecord record : held) {
        record.order = ++m_order;
        writePoint(record);
    }
}

void RouteRecorder::start(const QString &routeKey)
{
    resetRun();
    m_defaults.setString(DefaultsKeys::RecordingRoute, routeKey);
    m_summaryUpkeep.begin(routeKey);
}

void RouteRecorder::stop()
{
    m_summaryUpkeep.finish();
    m_defaults.remove(DefaultsKeys::RecordingRoute);
    resetRun();
}

// Leaves the numbering known and at 0, right for a new route; only continueOrderAfterStored
// withdraws that. Raising m_run voids answers still awaited by the earlier run.
void RouteRecorder::resetRun()
{
    m_collected.clear();
    m_totalDistance = 0;
    m_order = 0;
    m_lastSegment.reset();
    m_writeFailure.reset();
    m_orderKnown = true;
    m_heldPoints.clear();
    ++m_run;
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
        // The 0 is a filler until the point gets its number; the time is taken now, also for a
        // point that is held and written later.
        PointRecord record{step.point->position, readout.speedFigure, Clock::now(), 0, readout.unitCaption};
        if (m_orderKnown) {
            record.order = ++m_order;
            writePoint(record);
        } else {
            m_heldPoints.append(record);
        }
        // Also set for a held point, as the distance has grown either way.
        progress.pointWritten = true;
    }
    return progress;
}

// The database keeps a point whose write fails to reach the server and sends it later; a
// refused write is logged with the key it was meant for and reported once per run.
void RouteRecorder::writePoint(PointRecord record)
{
    const QString key = routeKey();
    m_summaryUpkeep.add(record.toValue());
    routeReference(key)
        .childByAutoId()
        .setValue(record.toValue(), [self = QPointer(this), key, run = m_run](std::optional<DatabaseError> error) {
            if (error)
                qWarning("route point for %s not stored: %s", qUtf8Printable(key), qUtf8Printable(error->message));
            if (!self)
                return;
            if (!error)
                ++self->m_storedPointCount;
            else if (self->m_run == run)
                self->reportWriteFailure(error->message);
        });
}

void RouteRecorder::reportWriteFailure(const QString &reason)
{
    if (m_writeFailure)
        return;
    m_writeFailure = reason;
    emit pointsNotStored(reason);
}
