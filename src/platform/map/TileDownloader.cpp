/*
 * Fetches tiles over HTTP through a queue and a table of running requests. setWanted() and add()
 * fill the queue, startQueued() hands entries to start() as far as this downloader's limit and the
 * shared count per host allow, and finish() turns each reply into a signal or a rest for the host.
 * Giving a host's slot back signals the connected downloaders, which run startQueued() again, so
 * the queue drains without polling. Each slot taken must be released once, in finish() or in the
 * destructor.
 */
#include "TileDownloader.h"

#include "TileHostConnections.h"
#include "platform/media/images/CappedReplyBody.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTiles, "tachora.map.tiles")

TileDownloader::TileDownloader(QByteArray userAgent, int hostRestMilliseconds, QObject *parent)
    : QObject(parent), m_userAgent(std::move(userAgent)), m_hostRestMilliseconds(hostRestMilliseconds)
{
    connect(&TileHostConnections::shared(), &TileHostConnections::released, this, &TileDownloader::startQueued);
}

TileDownloader::~TileDownloader()
{
    // Replies still running are aborted with the network manager; none may call back into a
    // half-destroyed downloader.
    for (QNetworkReply *reply : m_network.findChildren<QNetworkReply *>())
        reply->disconnect(this);
    // release() emits released() before it returns, so a connection still in place would run
    // startQueued() and open new requests during destruction.
    TileHostConnections::shared().disconnect(this);
    // Walking a QHash yields its values, here the hosts; a host with two running replies appears
    // twice and gets both slots back.
    for (const QString &host : std::as_const(m_running))
        TileHostConnections::shared().release(host);
}

void TileDownloader::setWanted(const QList<TileKey> &keys, const TileLayer &layer)
{
    // Cleared before the template is checked, so switching to a layer without tiles also drops
    // downloads not yet started.
    m_queue.clear();
    if (layer.urlTemplate.isEmpty())
        return;
    // Nothing is queued for a resting host: the wish after its rest asks again.
    for (const TileKey &key : keys) {
        const TileRequest request{key, layer, std::nullopt};
        if (!m_running.contains(key) && !isResting(hostOf(request)))
            m_queue.append(request);
    }
    startQueued();
}

void TileDownloader::add(const TileRequest &request)
{
    if (isQueuedOrRunning(request.key))
        return;
    m_queue.append(request);
    startQueued();
}

bool TileDownloader::isQueuedOrRunning(const TileKey &key) const
{
    if (m_running.contains(key))
        return true;
    return std::any_of(m_queue.cbegin(), m_queue.cend(),
                       [&key](const TileRequest &queued) { return queued.key == key; });
}

void TileDownloader::startQueued()
{
    // The limit is tested before tryTake(), so a slot is taken only when start() follows. A busy
    // host is stepped over rather than ending the loop, which lets tiles of other hosts further
    // back go ahead.
    for (auto it = m_queue.begin(); it != m_queue.end() && m_running.size() < kMaximumRunningRequests;) {
        const QString host = hostOf(*it);
        // Tiles of a resting host are dropped; they are wanted again after its rest.
        if (isResting(host)) {
            it = m_queue.erase(it);
        } else if (TileHostConnections::shared().tryTake(host)) {
            const TileRequest request = *it;
            it = m_queue.erase(it);
            start(request, host);
        } else {
            ++it; // waits until another map's request to that host ends
        }
    }
}

void TileDownloader::start(const TileRequest &request, const QString &host)
{
    QNetworkRequest networkRequest(request.layer.urlForTile(request.key));
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    networkRequest.setTransferTimeout(kTransferTimeoutMilliseconds);
    if (request.cached) {
        if (!request.cached->etag.isEmpty())
            networkRequest.setRawHeader("If-None-Match", request.cached->etag);
        if (!request.cached->lastModified.isEmpty())
            networkRequest.setRawHeader("If-Modified-Since", request.cached->lastModified);
    }
    QNetworkReply *reply = m_network.get(networkRequest);
    m_running.insert(request.key, host);
    ++m_startedCount;
    const std::shared_ptr<CappedReplyBody> body = CappedReplyBody::attach(reply, kMaximumTileBytes);
    // The lambda shares ownership of the body, which must live until the reply has finished.
    connect(reply, &QNetworkReply::finished, this, [this, reply, request, body] { finish(reply, request, *body); });
}

void TileDownloader::finish(QNetworkReply *reply, const TileRequest &request, CappedReplyBody &body)
{
    reply->deleteLater();
    // Taken out before release() below, whose signal runs startQueued() at once and must find one
    // running request fewer.
    const QString host = m_running.take(request.key);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const TileFreshness freshness = TileFreshness::fromHeaders(reply->rawHeaderPairs(), QDateTime::currentDateTimeUtc());
    if (!body.refusal().isEmpty()) {
        reportOnce(host, QStringLiteral("a tile is too large: %1").arg(body.refusal()));
        emit refused(request.key);
    } else if (status.toInt() == 304 && request.cached) {
        // Tested ahead of NoError, because Qt reports a 304 as no error and its empty body would
        // pass for a new tile.
        emit notModified(request.key, request.cached->renewedBy(freshness));
    } else if (reply->error() == QNetworkReply::NoError) {
        emit downloaded(request.key, body.take(), freshness);
    } else if (status.isValid()) {
        reportOnce(host, QStringLiteral("answered HTTP %1").arg(status.toInt()));
        emit refused(request.key);
    } else {
        // Without an HTTP status no server answered. The host must be resting before release()
        // below, so that startQueued() drops its queued tiles instead of trying them.
        reportOnce(host, reply->errorString());
        rest(host);
    }
    setOffline(!status.isValid() && reply->error() != QNetworkReply::NoError);
    // Frees the connection for this downloader's queue and every other map's.
    TileHostConnections::shared().release(host);
}

void TileDownloader::rest(const QString &host)
{
    // Two requests to one host can fail together; the second neither prolongs the rest nor adds
    // another hostRested().
    if (isResting(host))
        return;
    m_restingHosts.insert(host, QDeadlineTimer(m_hostRestMilliseconds));
    QTimer::singleShot(m_hostRestMilliseconds, this, &TileDownloader::hostRested);
}

QString TileDownloader::hostOf(const TileRequest &request)
{
    // With {s} in the template the host depends on the tile, so each subdomain is counted and
    // rested by itself.
    return request.layer.urlForTile(request.key).host();
}

bool TileDownloader::isResting(const QString &host) const
{
    const auto rest = m_restingHosts.constFind(host);
    return rest != m_restingHosts.cend() && !rest->hasExpired();
}

void TileDownloader::setOffline(bool offline)
{
    if (offline == m_offline)
        return;
    m_offline = offline;
    emit offlineChanged();
}

void TileDownloader::reportOnce(const QString &host, const QString &problem) const
{
    // Shared by every map in the process: one line per host and problem, however many tiles fail.
    static QSet<QString> reported;
    const QString hostProblem = host + QLatin1Char(' ') + problem;
    if (reported.contains(hostProblem))
        return;
    reported.insert(hostProblem);
    qCWarning(lcTiles).noquote() << "Map tiles from" << host << "unavailable:" << problem
                                 << "(the map is drawn without them)";
}
