#pragma once

#include "platform/location/sources/FixSource.h"

#include <QGeoPositionInfoSource>
#include <memory>

// The system's default position source through Qt Positioning (on Linux desktops, GeoClue).
// The only place where Qt's position types are turned into fixes.
class SystemSource : public FixSource
{
    Q_OBJECT

public:
    // Null when the system offers no position source.
    static std::unique_ptr<SystemSource> create();

    void start() override;
    void stop() override;
    FixReadCounts counts() const override { return m_counts; }

private:
    explicit SystemSource(QGeoPositionInfoSource *source);
    void positionUpdated(const QGeoPositionInfo &info);
    void errorOccurred(QGeoPositionInfoSource::Error error);

    QGeoPositionInfoSource *m_source; // child of this source
    FixReadCounts m_counts;
};
