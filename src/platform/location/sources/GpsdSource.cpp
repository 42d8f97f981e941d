#include "GpsdSource.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/location/gpsd/GpsdReport.h"

#include <QDebug>
#include <QPointer>
#include <gps.h>

#include <cerrno>

// One session with gpsd; closed when the last holder lets go (the connecting thread may finish
// after the source is gone).
struct GpsdConnection
{
    gps_data_t data{};
    bool open = false;

    ~GpsdConnection()
    {
        if (open)
            gps_close(&data);
    }
};

GpsdSource::GpsdSource(QString description, QString host, quint16 port)
    : FixSource(std::move(description)), m_host(std::move(host)), m_port(port)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &GpsdSource::connectToDaemon);
}

GpsdSource::~GpsdSource()
{
    closeConnection();
}

void GpsdSource::start()
{
    if (m_running)
        return;
    m_running = true;
    connectToDaemon();
}

void GpsdSource::stop()
{
    m_running = false;
    m_retry.stop();
    closeConnection();
}

QString GpsdSource::address() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

void GpsdSource::connectToDaemon()
{
    if (!m_running || m_connecting || m_connection)
        return;
    m_connecting = true;
    DispatchQueue::global().async([self = QPointer(this), host = m_host.toUtf8(), port = QByteArray::number(m_port)] {
        auto connection = std::make_shared<GpsdConnection>();
        QString error;
        if (gps_open(host.constData(), port.constData(), &connection->data) == 0) {
            connection->open = true;
            if (gps_stream(&connection->data, WATCH_ENABLE | WATCH_JSON, nullptr) != 0)
                error = QStringLiteral("gpsd refused the watch request");
        } else {
            error = QString::fromLocal8Bit(gps_errstr(errno));
        }
        DispatchQueue::main().async([self, connection, error] {
            if (self)
                self->connected(connection, error);
        });
    });
}

void GpsdSource::connected(std::shared_ptr<GpsdConnection> connection, const QString &error)
{
    m_connecting = false;
    if (!m_running)
        return;
    if (!error.isEmpty()) {
        unreachable(error);
        return;
    }
    if (m_outageReported)
        qInfo().noquote() << QStringLiteral("GPS source %1: connected to gpsd at %2").arg(description(), address());
    m_outageReported = false;
    m_connection = std::move(connection);
    m_notifier = std::make_unique<QSocketNotifier>(m_connection->data.gps_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &GpsdSource::readReports);
    // The watch answer may already be buffered.
    readReports();
}

void GpsdSource::readReports()
{
    // A listener may stop the source while handling a fix, which closes the connection.
    while (m_connection && gps_waiting(&m_connection->data, 0)) {
        // libgps keeps the flags of earlier reports; cleared, they name what this report holds.
        m_connection->data.set = 0;
        if (gps_read(&m_connection->data, nullptr, 0) < 0) {
            unreachable(QStringLiteral("gpsd closed the connection"));
            return;
        }
        // Only part of a report has come; the rest wakes the notifier again.
        if (!(m_connection->data.set & PACKET_SET))
            return;
        handleReport();
    }
}

void GpsdSource::handleReport()
{
    const GpsdReport report = GpsdReport::read(m_connection->data);
    if (report.kind == GpsdReport::Kind::WithoutFix)
        ++m_counts.withoutFix;
    if (report.kind != GpsdReport::Kind::Fix)
        return;
    const QDateTime time = report.location.timestamp();
    // While gpsd learns the receiver's cycle it may report an epoch twice; the first report is
    // the epoch's fix. A time that steps back is a new reading and is delivered.
    if (m_lastFixTime.isValid() && time == m_lastFixTime) {
        ++m_counts.repeated;
        return;
    }
    m_lastFixTime = time;
    ++m_counts.fixes;
    m_counts.clockTimed += report.clockTimed ? 1 : 0;
    emit fixAvailable(report.location);
}

void GpsdSource::unreachable(const QString &reason)
{
    closeConnection();
    if (!m_outageReported) {
        qWarning().noquote() << QStringLiteral("GPS source %1: gpsd at %2 is not reachable: %3; trying again every %4 s")
                                    .arg(description(), address(), reason)
                                    .arg(kRetryIntervalMs / 1000);
        m_outageReported = true;
    }
    if (m_running)
        m_retry.start();
}

void GpsdSource::closeConnection()
{
    m_notifier.reset();
    m_connection.reset();
}
