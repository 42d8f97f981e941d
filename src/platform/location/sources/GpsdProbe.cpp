/*
 * Connects on construction and reports the first of three outcomes: a version line, a socket error
 * or the timeout.
 */
#include "GpsdProbe.h"

GpsdProbe::GpsdProbe(const QString &host, quint16 port, QObject *parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { conclude(false, QStringLiteral("no answer")); });
    connect(&m_socket, &QTcpSocket::readyRead, this, &GpsdProbe::readGreeting);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { conclude(false, m_socket.errorString()); });
    // Started before connecting, so the limit covers connecting as well as the greeting.
    m_timeout.start(kAnswerTimeoutMs);
    m_socket.connectToHost(host, port);
}

void GpsdProbe::readGreeting()
{
    // An incomplete line stays buffered until more data arrives.
    while (m_socket.canReadLine()) {
        const QByteArray line = m_socket.readLine();
        if (line.contains(R"("class":"VERSION")")) {
            conclude(true, {});
            return;
        }
    }
}

void GpsdProbe::conclude(bool answers, const QString &reason)
{
    // Later outcomes are dropped here.
    if (std::exchange(m_concluded, true))
        return;
    m_timeout.stop();
    m_socket.abort();
    emit answered(answers, reason);
}
