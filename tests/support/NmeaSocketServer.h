#pragma once

#include <QFile>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A receiver's network bridge in miniature: sends each client that connects an NMEA log, one
// epoch (the lines up to the next RMC) every `intervalMs`. Without lines it accepts and stays
// silent, as a position service that never answers.
class NmeaSocketServer : public QObject
{
public:
    explicit NmeaSocketServer(const QString &logPath = {}, int intervalMs = 50)
    {
        QFile log(logPath);
        if (!logPath.isEmpty() && log.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : log.readAll().split('\n')) {
                if (!line.startsWith('$'))
                    continue;
                if (line.mid(3, 3) == "RMC" || m_epochs.isEmpty())
                    m_epochs.append(QByteArray());
                m_epochs.last() += line + "\r\n";
            }
        }
        m_server.listen(QHostAddress::LocalHost);
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this, &NmeaSocketServer::sendNext);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_next = 0;
            m_timer.start();
        });
    }

    // The address the positioning plugin reads, "socket://127.0.0.1:PORT".
    QString address() const { return QStringLiteral("socket://127.0.0.1:%1").arg(m_server.serverPort()); }
    int epochs() const { return int(m_epochs.size()); }

private:
    void sendNext()
    {
        if (!m_client || m_next >= m_epochs.size()) {
            m_timer.stop();
            return;
        }
        m_client->write(m_epochs.at(m_next++));
    }

    QTcpServer m_server;
    QTimer m_timer;
    QPointer<QTcpSocket> m_client;
    QList<QByteArray> m_epochs;
    qsizetype m_next = 0;
};

// QtTest hides the positioning plugins that declare themselves not for tests (the NMEA plugin
// among them) from the process; the app sees them, and so must these tests. Called before Qt
// Positioning first lists its plugins.
inline void showAllPositioningPlugins()
{
    qunsetenv("QT_QTESTLIB_RUNNING");
}
