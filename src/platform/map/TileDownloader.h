#pragma once

#include "TileKey.h"
#include "TileSource.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>

class QNetworkReply;

struct TileRequest
{
    TileKey key;
    TileLayer layer;
};

// Fetches tiles from tile servers politely: a few at a time, with the app's User-Agent, only
// those still wanted, and none from a host that just failed to answer until it has rested.
// Each failing host is written to the log once per process.
class TileDownloader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximumRunningRequests = 2;
    static constexpr int kTransferTimeoutMilliseconds = 15000;
    static constexpr int kHostRestMilliseconds = 60000;

    explicit TileDownloader(QByteArray userAgent, QObject *parent = nullptr);
    ~TileDownloader() override;

    // The tiles of `layer` still wanted, most wanted first; queued ones missing here are dropped,
    // running ones finish.
    void setWanted(const QList<TileKey> &keys, const TileLayer &layer);
    // Adds one tile at the end of the queue.
    void add(const TileRequest &request);
    int startedCount() const { return m_startedCount; }
    bool isIdle() const { return m_running.isEmpty() && m_queue.isEmpty(); }

signals:
    void downloaded(const TileKey &key, const QByteArray &data);
    // The server answered with an error; the tile is not worth asking for again.
    void refused(const TileKey &key);

private:
    bool isQueuedOrRunning(const TileKey &key) const;
    QString hostOf(const TileLayer &layer);
    void startQueued();
    void start(const TileRequest &request);
    void finish(QNetworkReply *reply, const TileKey &key);
    bool isResting(const QString &host) const;
    void reportOnce(const QString &host, const QString &problem) const;

    QByteArray m_userAgent;
    QNetworkAccessManager m_network;
    QList<TileRequest> m_queue;
    QSet<TileKey> m_running;
    QHash<QString, QDeadlineTimer> m_restingHosts;
    QHash<QString, QString> m_hostsByTemplate;
    int m_startedCount = 0;
};
