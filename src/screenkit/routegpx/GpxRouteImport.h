#pragma once

#include "platform/location/CLLocation.h"
#include "screenkit/PointRecord.h"

#include <QString>
#include <optional>

// The fixes read from a GPX track as a recorded route, taken one at a time: the route key and
// the point records a recording of the same way at the same times would store, so imported
// routes read like the app's own. Only the last recorded fix is kept, so a track of any length
// goes through it.
class GpxRouteImport
{
public:
    // The route that starts with `first`, named `name`: its key is the first fix's time and the
    // name. Fixes come as GpxReader reads them, the same as a replay of the file delivers, so the
    // import keeps exactly the points, times and speeds a replay shows.
    GpxRouteImport(const CLLocation &first, const QString &name, bool kilometresPerHour);

    QString key() const { return m_key; }
    // Why the track cannot become a route (a name the key cannot hold); empty when it can.
    QString error() const { return m_error; }

    // The record of the next fix, `first` included: the first fix is recorded, a later one when
    // it lies 15 m or more from the last one recorded, as the recorder drops fixes that stand
    // still. Each record carries its own fix's position, time and speed, and the next Order.
    std::optional<PointRecord> record(const CLLocation &fix);

private:
    QString m_key;
    QString m_error;
    QString m_unit;
    bool m_kilometresPerHour;
    std::optional<CLLocation> m_lastRecorded;
    qint64 m_lastOrder = 0;
};
