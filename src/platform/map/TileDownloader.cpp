#include "TileDownloader.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcTiles, "tachora.map.tiles")

TileDownloader::TileDownloader(QByteArray userAgent, QObject *parent)
    : QObject(parent), m_userAgent(std::move(userAgent))
{
}

TileDownloader::~TileDownloader()
{
    // Replies still running are aborted with the network manager; none may call back into a
    // half-destroyed downloader.
    for (QNetworkReply *reply : m_network.findChildren<QNetworkReply *>())
        reply->disconnect(this);
}

void TileDownloader::setWanted(const QList<TileKey> &keys, const TileLayer &layer)
{
    m_queue.clear();
    // Nothing is queued for a resting host: the next wish after its rest asks again.
    if (layer.urlTemplate.isEmpty() || isResting(hostOf(layer)))
        return;
    for (const TileKey &key : keys) {
        if (!m_running.contains(key))
            m_queue.append({key, layer});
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
    while (m_running.size() < kMaximumRunningRequests && !m_queue.isEmpty()) {
        const TileRequest request = m_queue.takeFirst();
        // Tiles of a resting host are dropped; they are wanted again with the next repaint.
        if (!isResting(hostOf(request.layer)))
            start(request);
    }
}

void TileDownloader::start(const TileRequest &request)
{
    QNetworkRequest networkRequest(request.layer.urlForTile(request.key));
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    networkRequest.setTransferTimeout(kTransferTimeoutMilliseconds);
    QNetworkReply *reply = m_network.get(networkRequest);
    m_running.insert(request.key);
    ++m_startedCount;
    connect(reply, &QNetworkReply::finished, this, [this, reply, key = request.key] { finish(reply, key); });
}

void TileDownloader::finish(QNetworkReply *reply, const TileKey &key)
{
    reply->deleteLater();
    m_running.remove(key);
    const QString host = reply->url().host();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() == QNetworkReply::NoError) {
        emit downloaded(key, reply->readAll());
    } else if (status.isValid()) {
        reportOnce(host, QStringLiteral("answered HTTP %1").arg(status.toInt()));
        emit refused(key);
    } else {
        reportOnce(host, reply->errorString());
        m_restingHosts.insert(host, QDeadlineTimer(kHostRestMilliseconds));
    }
    startQueued();
}

QString TileDownloader::hostOf(const TileLayer &layer)
{
    auto found = m_hostsByTemplate.find(layer.urlTemplate);
    if (found == m_hostsByTemplate.end())
        found = m_hostsByTemplate.insert(layer.urlTemplate, QUrl(layer.urlTemplate).host());
    return *found;
}

bool TileDownloader::isResting(const QString &host) const
{
    const auto rest = m_restingHosts.constFind(host);
    return rest != m_restingHosts.cend() && !rest->hasExpired();
}

void TileDownloader::reportOnce(const QString &host, const QString &problem) const
{
    // Shared by every map in the process: one line per host, however many tiles fail.
    static QSet<QString> reportedHosts;
    if (reportedHosts.contains(host))
        return;
    reportedHosts.insert(host);
    qCWarning(lcTiles).noquote() << "Map tiles from" << host << "unavailable:" << problem
                                 << "(the map is drawn without them)";
}
