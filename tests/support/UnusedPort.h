#pragma once

#include <QTcpServer>

// A loopback port that nothing listens on (as far as anyone can tell without holding it).
inline quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
