#pragma once

#include "TileFreshness.h"
#include "TileKey.h"
#include "TileSource.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <optional>

class CappedReplyBody;
class QNetworkReply;

struct TileRequest
{
    TileKey key;
    TileLayer layer;
    // For a tile on disk that has expired: asks the server whether it changed since.
    std::optional<TileFreshness> cached;
};

// Fetches tiles from tile servers politely, as their usage policies ask: at most two at a time,
// and never more than two to one host from all the maps together (TileHostConnections), each
// tile once however often it is wanted
// while its request runs, with the app's User-Agent, only those still wanted, an expired tile
// revalidated with If-None-Match / If-Modified-Since, and none from a host that just failed to
// answer until it has rested; when the rest is over it says so, and the wanted tiles are asked
// for again. A tile's answer is cut off at kMaximumTileBytes. Each failing host is written to
// the log once per process and problem.
class TileDownloader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximumRunningRequests = 2;
    static constexpr int kTransferTimeoutMilliseconds = 15000;
    static constexpr int kHostRestMilliseconds = 60000;
    // Far above any real tile; a larger answer is cut off and counts as a refused tile.
    static constexpr qint64 kMaximumTileBytes = 4 << 20;

    explicit TileDownloader(QByteArray userAgent, int hostRestMilliseconds = kHostRestMilliseconds,
                            QObject *parent = nullptr);
    ~TileDownloader() override;

    // The tiles of `layer` still wanted, most wanted first; queued ones missing here are dropped,
    // running ones finish.
    void setWanted(const QList<TileKey> &keys, const TileLayer &layer);
    // Adds one tile at the end of the queue.
    void add(const TileRequest &request);
    int startedCount() const { return m_startedCount; }
    bool isIdle() const { return m_running.isEmpty() && m_queue.isEmpty(); }
    // The last request reached no server (no network, or the host does not answer); any answer,
    // a refusal included, ends that.
    bool isOffline() const { return m_offline; }

signals:
    void downloaded(const TileKey &key, const QByteArray &data, const TileFreshness &freshness);
    // The server answered 304: the cached tile stays good for as long as `freshness` says.
    void notModified(const TileKey &key, const TileFreshness &freshness);
    // A host that failed has rested: tiles wanted from it may be asked for again.
    void hostRested();
    // The server answered with an error; the tile is not worth asking for again.
    void refused(const TileKey &key);
    void offlineChanged();

private:
    bool isQueuedOrRunning(const TileKey &key) const;
    static QString hostOf(const TileRequest &request);
    void startQueued();
    void start(const TileRequest &request, const QString &host);
    void finish(QNetworkReply *reply, const TileRequest &request, CappedReplyBody &body);
    void rest(const QString &host);
    bool isResting(const QString &host) const;
    void reportOnce(const QString &host, const QString &problem) const;
    void setOffline(bool offline);

    QByteArray m_userAgent;
    int m_hostRestMilliseconds;
    QNetworkAccessManager m_network;
    QList<TileRequest> m_queue;
    QHash<TileKey, QString> m_running; // and the host each is asked of
    QHash<QString, QDeadlineTimer> m_restingHosts;
    int m_startedCount = 0;
    bool m_offline = false;
};
