#pragma once

#include "RealtimeDatabaseAddress.h"
#include "ReconnectBackoff.h"
#include "WireFrames.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QWebSocket>

// One websocket session with the hosted database, kept up for as long as the object lives: it
// connects, waits for the server's handshake, sends a keepalive after 45 s without traffic, and
// after a drop connects again with growing pauses (ReconnectBackoff). A "reset" from the server
// moves it to the host the server names. A "shutdown" from the server ends it for good.
//
// It knows nothing of requests: the owner sends data messages once connected() has fired and
// gets every data message the server sends.
class WireConnection final : public QObject
{
    Q_OBJECT
public:
    enum class State { Connecting, Connected, Waiting, ShutDown };

    explicit WireConnection(RealtimeDatabaseAddress address, QObject *parent = nullptr);

    // Connects now, cutting short a pause between attempts; nothing while connecting, connected
    // or shut down.
    void start();
    State state() const { return m_state; }
    // Sends one data message ({"r":..,"a":..,"b":..}); only while connected.
    void send(const QJsonObject &data);
    // Drops the current socket as a network fault would (tests, a host change).
    void drop();

signals:
    // The handshake arrived; `serverTimeMs` is the server's clock at that moment.
    void connected(qint64 serverTimeMs);
    void disconnected();
    void dataReceived(const QJsonObject &data);
    void shutDown(const QString &reason);

private:
    void open();
    void onTextMessage(const QString &frame);
    void onControl(const QJsonObject &control);
    void onSocketGone();
    void sendFrame(const QString &text);
    void scheduleRetry();

    RealtimeDatabaseAddress m_address;
    QString m_host;
    QString m_lastSessionId;
    State m_state = State::Waiting;
    QWebSocket *m_socket = nullptr; // a fresh one per attempt
    WireFrames::Assembler m_assembler;
    ReconnectBackoff m_backoff;
    QTimer m_keepalive;
    QTimer m_retry;
};
