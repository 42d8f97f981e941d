#pragma once

#include "platform/location/sources/FixSource.h"

#include <QGeoPositionInfoSource>
#include <QTimer>
#include <QVariantMap>
#include <memory>

// The system's position source through Qt Positioning (on Linux desktops, GeoClue). The only
// place where Qt's position types are turned into fixes.
//
// A source that gives no first fix within kFirstFixTimeoutMs fails: a position service that is
// missing, refuses, or never answers must not leave the app waiting without a word. Once fixes
// have come, a silence is only a receiver without a fix for now, and the source keeps trying.
class SystemSource : public FixSource
{
    Q_OBJECT

public:
    // Which Qt Positioning plugin to use, with its parameters; no plugin is the system's default.
    struct Backend
    {
        QString plugin;
        QVariantMap parameters;
    };

    static constexpr int kFirstFixTimeoutMs = 10000;

    // Without a backend for `backend` the source fails when started, saying so.
    static std::unique_ptr<SystemSource> create(const Backend &backend = {});

    void start() override;
    void stop() override;
    FixReadCounts counts() const override { return m_counts; }

private:
    explicit SystemSource(QGeoPositionInfoSource *source);
    void positionUpdated(const QGeoPositionInfo &info);
    void errorOccurred(QGeoPositionInfoSource::Error error);
    void fail(const QString &reason);

    QGeoPositionInfoSource *m_source; // child of this source; null when the system has none
    QTimer m_firstFixDeadline;
    FixReadCounts m_counts;
};
