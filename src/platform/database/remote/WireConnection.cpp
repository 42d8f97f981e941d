/*
 * Keeps one websocket session to the database alive, turning JSON messages into frames and back,
 * and reconnects with a growing or reset wait taken from the backoff. A socket opens in
 * Connecting, and only the server's handshake makes it Connected, the one state in which data
 * passes either way. Losing the socket leads through onSocketGone to Waiting and a timed retry,
 * while a shutdown by the server ends the cycle without one.
 */
#include "WireConnection.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>

namespace {
Q_LOGGING_CATEGORY(lcWire, "tachora.database.remote")

constexpr int kKeepaliveMs = 45000;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}
}

WireConnection::WireConnection(RealtimeDatabaseAddress address, QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_host(m_address.host)
{
    m_keepalive.setInterval(kKeepaliveMs);
    m_keepalive.setSingleShot(true);
    // Single-shot, but sendFrame starts it again, so an idle connection keeps sending "0". Frames
    // at 0 s and 30 s put the next one at 75 s.
    connect(&m_keepalive, &QTimer::timeout, this, [this] { sendFrame(QStringLiteral("0")); });
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &WireConnection::open);
}

void WireConnection::start()
{
    // Cuts a pending wait short; while connecting, connected or shut down it does nothing.
    if (m_state != State::Waiting)
        return;
    m_retry.stop();
    open();
}

void WireConnection::open()
{
    m_state = State::Connecting;
    // Frames of a message cut off by the last drop must not be joined to the new connection's
    // first ones.
    m_assembler = {};
    if (m_socket)
        m_socket->deleteLater();
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &WireConnection::onTextMessage);
    connect(m_socket, &QWebSocket::disconnected, this, &WireConnection::onSocketGone);
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &WireConnection::onSocketGone);
    QUrl url = m_address.websocketUrl(m_host);
    if (!m_lastSessionId.isEmpty()) {
        // The server may clean up the previous session it handed out.
        url.setQuery(url.query() + QStringLiteral("&ls=") + m_lastSessionId);
    }
    m_socket->open(url);
}

void WireConnection::send(const QJsonObject &data)
{
    // Dropped without a signal, so callers must send again after connected.
    if (m_state != State::Connected)
        return;
    const QJsonObject envelope{{QStringLiteral("t"), QStringLiteral("d")}, {QStringLiteral("d"), data}};
    const QString message = QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    for (const QString &frame : WireFrames::split(message))
        sendFrame(frame);
}

void WireConnection::sendFrame(const QString &text)
{
    m_socket->sendTextMessage(text);
    m_keepalive.start();
}

void WireConnection::drop()
{
    // The abort ends in onSocketGone, which schedules the retry.
    if (m_socket && (m_state == State::Connected || m_state == State::Connecting))
        m_socket->abort();
}

void WireConnection::onTextMessage(const QString &frame)
{
    m_keepalive.start();
    const std::optional<QString> message = m_assembler.take(frame);
    if (!message)
        return;
    const QJsonObject envelope = QJsonDocument::fromJson(message->toUtf8()).object();
    const QString type = envelope.value(QStringLiteral("t")).toString();
    // Data arriving before the handshake falls through to the warning and is not delivered.
    if (type == QLatin1String("c"))
        onControl(envelope.value(QStringLiteral("d")).toObject());
    else if (type == QLatin1String("d") && m_state == State::Connected)
        emit dataReceived(envelope.value(QStringLiteral("d")).toObject());
    else
        qCWarning(lcWire).noquote() << "Ignored a message the protocol does not know:" << message->left(200);
}

void WireConnection::onControl(const QJsonObject &control)
{
    const QString kind = control.value(QStringLiteral("t")).toString();
    const QJsonValue payload = control.value(QStringLiteral("d"));
    if (kind == QLatin1String("h")) {
        const QJsonObject handshake = payload.toObject();
        m_lastSessionId = handshake.value(QStringLiteral("s")).toString();
        // Set before the signal, so that its receivers can already send. Without a "ts" the local
        // clock stands in for the server's.
        m_state = State::Connected;
        m_backoff.connectedAt(nowMs());
        emit connected(qint64(handshake.value(QStringLiteral("ts")).toDouble(double(nowMs()))));
    } else if (kind == QLatin1String("r")) {
        // The database lives on another host now: go there.
        m_host = payload.toString(m_host);
        qCInfo(lcWire).noquote() << "The server moved the database to" << m_host;
        m_socket->abort();
    } else if (kind == QLatin1String("s")) {
        qCWarning(lcWire).noquote() << "The server shut the connection down:" << payload.toString();
        // Must precede the abort, whose disconnected signal would otherwise make onSocketGone
        // schedule a retry.
        m_state = State::ShutDown;
        m_retry.stop();
        m_socket->abort();
        emit shutDown(payload.toString());
    } else if (kind == QLatin1String("e")) {
        qCWarning(lcWire).noquote() << "Server error:" << payload.toString();
    }
}

void WireConnection::onSocketGone()
{
    // One failure can raise both error and disconnected; the first moves to Waiting, so the second
    // neither counts in the backoff nor restarts the timer. Signals from a socket that open has
    // replaced are ignored too.
    if (m_state == State::ShutDown || m_state == State::Waiting || sender() != m_socket)
        return;
    const bool wasConnected = m_state == State::Connected;
    m_state = State::Waiting;
    m_keepalive.stop();
    m_backoff.disconnectedAt(nowMs());
    scheduleRetry();
    // Comes last, so a receiver calling start finds Waiting and the timer it has to stop. A failed
    // attempt that never reached the handshake emits nothing.
    if (wasConnected)
        emit disconnected();
}

void WireConnection::scheduleRetry()
{
    // The random number lets the backoff vary the wait between clients.
    m_retry.start(int(m_backoff.nextWait(nowMs(), QRandomGenerator::global()->generateDouble())));
}
