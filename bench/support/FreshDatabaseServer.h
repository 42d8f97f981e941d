#pragma once

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// firebase-server, as scripts/setup installs it under third_party/peers, on a free loopback port
// of its own; stopped when this goes. The target that includes this defines TACHORA_PEERS_DIR.
class FreshDatabaseServer
{
public:
    // The modules the server and the database's JavaScript client load.
    static QProcessEnvironment nodeEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral(TACHORA_PEERS_DIR "/database/node_modules"));
        return environment;
    }

    // Why the server cannot run here, or empty when it can.
    static QString missing()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            return QStringLiteral("node is not installed");
        if (!QFileInfo::exists(script()))
            return QStringLiteral("firebase-server is not installed (run scripts/setup)");
        return {};
    }

    // Starts the server, holding the JSON tree in `dataFile` when one is named, and waits until
    // it takes connections: a large tree is loaded before it does, so the wait is up to
    // `timeoutMs`. False when it stops or does not listen in that time.
    bool start(const QString &dataFile = {}, int timeoutMs = 15000)
    {
        m_port = freePort();
        QStringList arguments{script(), QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-a"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("-n"), QStringLiteral("127.0.0.1:%1").arg(m_port)};
        if (!dataFile.isEmpty())
            arguments << QStringLiteral("-f") << dataFile;
        m_process.setProcessEnvironment(nodeEnvironment());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("node"), arguments);
        return m_process.waitForStarted() && waitForPort(timeoutMs);
    }
    quint16 port() const { return m_port; }
    // The address a client takes: the server's own, or that of a relay to it on `relayPort`.
    QString url(quint16 relayPort = 0) const
    {
        return QStringLiteral("http://127.0.0.1:%1?ns=bench").arg(relayPort ? relayPort : m_port);
    }
    ~FreshDatabaseServer()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }

private:
    static QString script()
    {
        return QStringLiteral(TACHORA_PEERS_DIR "/database/node_modules/firebase-server/bin/firebase-server.js");
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool waitForPort(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QProcess m_process;
    quint16 m_port = 0;
};
