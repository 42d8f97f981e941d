#pragma once

#include "platform/location/sources/FixSource.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

struct GpsdConnection;

// Fixes from gpsd, the GPS service of Linux desktops and car computers, through its client
// library: the source asks gpsd to watch its receivers and turns each epoch's position report
// into one fix. A gpsd that is not running or goes away is reported once and tried again every
// few seconds until it answers, so the app picks the receiver up whenever gpsd comes back.
class GpsdSource : public FixSource
{
    Q_OBJECT

public:
    GpsdSource(QString description, QString host, quint16 port);
    ~GpsdSource() override;

    void start() override;
    void stop() override;
    FixReadCounts counts() const override { return m_counts; }

    static constexpr int kRetryIntervalMs = 2000;

private:
    // Connecting may take long for a far host, so it happens off the main thread.
    void connectToDaemon();
    void connected(std::shared_ptr<GpsdConnection> connection, const QString &error);
    void readReports();
    void handleReport();
    void unreachable(const QString &reason);
    void closeConnection();
    QString address() const;

    QString m_host;
    quint16 m_port;
    std::shared_ptr<GpsdConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    bool m_running = false;
    bool m_connecting = false;
    bool m_outageReported = false;
    QDateTime m_lastFixTime;
    FixReadCounts m_counts;
};
