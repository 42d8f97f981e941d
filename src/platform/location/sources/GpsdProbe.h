#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

// Asks whether gpsd answers at an address: it does when it greets a new client with its
// version report within kAnswerTimeoutMs. Answers once, through answered().
class GpsdProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAnswerTimeoutMs = 2000;

    GpsdProbe(const QString &host, quint16 port, QObject *parent = nullptr);

signals:
    // `reason` says why not when gpsd did not answer.
    void answered(bool answers, const QString &reason);

private:
    void readGreeting();
    void conclude(bool answers, const QString &reason);

    QTcpSocket m_socket;
    QTimer m_timeout;
    bool m_concluded = false;
};
