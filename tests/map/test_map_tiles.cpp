#include "platform/foundation/DispatchQueue.h"
#include "platform/map/TileHostConnections.h"
#include "platform/map/TileLoader.h"
#include "platform/map/TileSource.h"
#include "support/EndlessServer.h"
#include "support/MessageLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
QByteArray pngOf(const QColor &color)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A tile server on loopback: answers the paths it knows with a PNG (its ETag "v1", and the
// caching headers the test sets), a request that names that ETag with 304, everything else with
// 404. It remembers each request's path and headers, and how many were open at once; answers
// may be held back a while so that requests overlap.
class TileServerStub : public QObject
{
public:
    struct Request
    {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit TileServerStub(quint16 port = 0)
    {
        server.listen(QHostAddress::Any, port);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
        });
    }

    QString urlTemplate() const
    {
        return QStringLiteral("http://localhost:%1/{z}/{x}/{y}.png").arg(server.serverPort());
    }

    QHash<QByteArray, QByteArray> tiles;
    QByteArray cachingHeaders = "Cache-Control: max-age=3600\r\n";
    int answerDelayMs = 0;
    QList<Request> requests;
    int openRequests = 0;
    int mostOpenRequests = 0;

private:
    void receive(QTcpSocket *socket)
    {
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        Request request;
        const QList<QByteArray> lines = pending.split('\n');
        request.path = lines.first().split(' ').value(1);
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        pending.clear();
        requests.append(request);
        mostOpenRequests = std::max(mostOpenRequests, ++openRequests);
        QTimer::singleShot(answerDelayMs, socket, [this, socket, request] { answer(socket, request); });
    }

    void answer(QTcpSocket *socket, const Request &request)
    {
        --openRequests;
        const bool known = tiles.contains(request.path);
        QByteArray head = "404 Not Found\r\n";
        QByteArray body = "not here";
        if (known && request.headers.value("if-none-match") == "\"v1\"") {
            head = "304 Not Modified\r\nETag: \"v1\"\r\n" + cachingHeaders;
            body.clear();
        } else if (known) {
            head = "200 OK\r\nContent-Type: image/png\r\nETag: \"v1\"\r\n" + cachingHeaders;
            body = tiles.value(request.path);
        }
        socket->write("HTTP/1.1 " + head + "Content-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
};

// A PNG whose header claims 5000 x 5000 pixels: a few kilobytes that would decode to 100 MB.
QByteArray hugePng()
{
    QImage image(5000, 5000, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TileKey keyOf(const TileLayer &layer, int z, int x, int y)
{
    return {layer.id(), z, x, y};
}
}

class MapTilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        cacheDir = std::make_unique<QTemporaryDir>();
        disk = std::make_unique<TileDiskCache>(cacheDir->path());
    }

    // A damaged file on disk counts as missing; the server's tile replaces it, kept on disk. A
    // tile the server refuses is not asked for again, and the refusal is logged once.
    void fetchesMissingTilesWithTheAppsUserAgent()
    {
        TileServerStub server;
        const QByteArray green = pngOf(Qt::green);
        server.tiles.insert("/3/4/2.png", green);
        const TileLayer layer{server.urlTemplate(), QString(), 19};
        const TileKey present = keyOf(layer, 3, 4, 2);
        const TileKey absent = keyOf(layer, 3, 5, 2);
        QVERIFY(QDir().mkpath(QFileInfo(disk->filePath(present)).path()));
        QFile damaged(disk->filePath(present));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("not a picture") > 0);
        damaged.close();

        MessageLog log;
        TileLoader loader(*disk, TileSource::shared().userAgent());
        loader.request({present, absent}, layer);
        QVERIFY(runMainQueueUntil([&] {
            return !loader.tile(present).isNull() && server.requests.size() == 2 && loader.downloader().isIdle();
        }));

        QCOMPARE(loader.tile(present).pixelColor(10, 10), QColor(Qt::green));
        QCOMPARE(disk->read(present)->data, green);
        QVERIFY(!disk->read(absent));
        for (const TileServerStub::Request &request : server.requests)
            QCOMPARE(request.headers.value("user-agent"), QByteArray("Tachora/" TACHORA_TEST_VERSION));

        loader.request({present, absent}, layer);
        runMainQueueUntil([] { return false; }, 200);
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(log.lines.filter(QStringLiteral("HTTP 404")).size(), 1);
    }

    // Offline: one line in the log for the host, then no more requests until it has rested.
    void restsAnUnreachableHostAndSaysSoOnce()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        const TileLayer layer{QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port), QString(), 19};
        QList<TileKey> keys;
        for (int x = 0; x < 6; ++x)
            keys.append(keyOf(layer, 3, x, 1));

        MessageLog log;
        TileLoader loader(*disk, TileSource::shared().userAgent());
        loader.request(keys, layer);
        QVERIFY(runMainQueueUntil([&] {
            return loader.downloader().startedCount() > 0 && loader.downloader().isIdle();
        }));
        const int started = loader.downloader().startedCount();
        QVERIFY(started <= TileDownloader::kMaximumRunningRequests);

        for (int repaint = 0; repaint < 5; ++repaint) {
            loader.request(keys, layer);
            runMainQueueUntil([] { return false; }, 20);
        }
        QCOMPARE(loader.downloader().startedCount(), started);
        QCOMPARE(log.lines.filter(QStringLiteral("127.0.0.1")).size(), 1);
        QVERIFY(loader.tile(keys.first()).isNull());
    }

    // A host that did not answer is asked again once it has rested, and its tiles then come in:
    // the map fills without a restart when the network returns.
    void asksAgainWhenTheHostHasRested()
    {
        constexpr int kRestMs = 300;
        quint16 port = 0;
        {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost);
            port = closed.serverPort();
        }
        const TileLayer layer{QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port), QString(), 19};
        const TileKey key = keyOf(layer, 1, 1, 0);
        MessageLog log;
        TileLoader loader(*disk, TileSource::shared().userAgent(), kRestMs);
        QSignalSpy mayAnswer(&loader, &TileLoader::serverMayAnswerAgain);
        loader.request({key}, layer);
        QVERIFY(runMainQueueUntil([&] { return loader.downloader().startedCount() == 1 && loader.downloader().isIdle(); }));
        QCOMPARE(mayAnswer.size(), 0);
        QVERIFY(loader.downloader().isOffline());

        TileServerStub server(port);
        server.tiles.insert("/1/1/0.png", pngOf(Qt::green));
        QVERIFY(runMainQueueUntil([&] { return mayAnswer.size() == 1; }));
        loader.request({key}, layer);
        QVERIFY(runMainQueueUntil([&] { return !loader.tile(key).isNull(); }));
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(!loader.downloader().isOffline());
    }

    // An expired tile is drawn at once and revalidated behind the scenes with the validators it
    // came with; on 304 it stays, good for as long as the answer says, and is not asked for again.
    void revalidatesExpiredTiles()
    {
        TileServerStub server;
        server.tiles.insert("/2/1/1.png", pngOf(Qt::blue));
        const TileLayer layer{server.urlTemplate(), QString(), 19};
        const TileKey key = keyOf(layer, 2, 1, 1);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(disk->write(key, pngOf(Qt::red), {"\"v1\"", "Mon, 02 Jan 2023 10:00:00 GMT", now.addSecs(-60)}));

        {
            TileLoader loader(*disk, TileSource::shared().userAgent());
            loader.request({key}, layer);
            QVERIFY(runMainQueueUntil([&] {
                return server.requests.size() == 1 && loader.downloader().isIdle()
                    && !disk->read(key)->freshness.isExpired(QDateTime::currentDateTimeUtc());
            }));
            QCOMPARE(loader.tile(key).pixelColor(0, 0), QColor(Qt::red));
        }
        const TileServerStub::Request &revalidation = server.requests.first();
        QCOMPARE(revalidation.headers.value("if-none-match"), QByteArray("\"v1\""));
        QCOMPARE(revalidation.headers.value("if-modified-since"), QByteArray("Mon, 02 Jan 2023 10:00:00 GMT"));
        const TileDiskCache::Entry kept = *disk->read(key);
        QCOMPARE(kept.data, pngOf(Qt::red));
        QVERIFY(qAbs(kept.freshness.expires.secsTo(now.addSecs(3600))) < 60);

        TileLoader again(*disk, TileSource::shared().userAgent());
        again.request({key}, layer);
        QVERIFY(runMainQueueUntil([&] { return !again.tile(key).isNull(); }));
        runMainQueueUntil([] { return false; }, 100);
        QCOMPARE(server.requests.size(), 1);
    }

    // However often the maps ask while answers are slow, at most two requests are open to the
    // host at once, from two maps together, and each tile is asked for once.
    void asksTwoAtATimeAndEachTileOnce()
    {
        TileServerStub server;
        server.answerDelayMs = 60;
        const TileLayer layer{server.urlTemplate(), QString(), 19};
        QList<TileKey> keys;
        for (int x = 0; x < 8; ++x) {
            keys.append(keyOf(layer, 3, x, 2));
            server.tiles.insert(QStringLiteral("/3/%1/2.png").arg(x).toLatin1(), pngOf(Qt::green));
        }
        TileLoader mapScreen(*disk, TileSource::shared().userAgent());
        TileLoader routeDetail(*disk, TileSource::shared().userAgent());
        const QList<TileKey> west = keys.mid(0, 4), east = keys.mid(4);
        const auto loaded = [](const TileLoader &loader, const QList<TileKey> &wanted) {
            return std::all_of(wanted.cbegin(), wanted.cend(), [&](const TileKey &key) { return !loader.tile(key).isNull(); });
        };
        QVERIFY(runMainQueueUntil([&] {
            mapScreen.request(west, layer);
            routeDetail.request(east, layer);
            return loaded(mapScreen, west) && loaded(routeDetail, east);
        }, 10000));

        QCOMPARE(server.mostOpenRequests, TileHostConnections::kPerHost);
        QCOMPARE(server.requests.size(), keys.size());
        QSet<QByteArray> paths;
        for (const TileServerStub::Request &request : server.requests)
            paths.insert(request.path);
        QCOMPARE(paths.size(), keys.size());
    }

    // A tile server answering with an endless body, announced or not, costs the cap: the
    // answer is cut off there, the tile counts as refused, and the log says so once.
    void oversizedTilesAreCutOff()
    {
        MessageLog log;
        for (const qint64 announcedLength : {qint64(-1), qint64(200) * 1024 * 1024}) {
            EndlessServer server(announcedLength);
            const TileLayer layer{QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server.url("/").port()),
                                  QString(), 19};
            const TileKey key = keyOf(layer, 4, 3, 2);
            TileLoader loader(*disk, TileSource::shared().userAgent());
            loader.request({key}, layer);
            QVERIFY(runMainQueueUntil([&] { return server.answering() && loader.downloader().isIdle(); }, 20000));

            loader.request({key}, layer);
            QVERIFY(loader.downloader().isIdle());
            QCOMPARE(loader.downloader().startedCount(), 1);
            QVERIFY(loader.tile(key).isNull());
            QVERIFY(!disk->read(key));
            // What the loopback's socket buffers hold comes on top of the cap.
            QVERIFY2(server.sent() < TileDownloader::kMaximumTileBytes + (32 << 20),
                     qPrintable(QString::number(server.sent())));
        }
        QCOMPARE(log.lines.filter(QStringLiteral("too large")).size(), 1);
    }

    // A cached tile that claims an absurd size is not decoded: it counts as missing and is
    // asked for again.
    void absurdlyLargeTileIsNotDecoded()
    {
        TileServerStub server;
        const TileLayer layer{server.urlTemplate(), QString(), 19};
        const TileKey key = keyOf(layer, 5, 1, 1);
        QVERIFY(disk->write(key, hugePng(), {"\"v1\"", {}, QDateTime::currentDateTimeUtc().addSecs(3600)}));
        TileLoader loader(*disk, TileSource::shared().userAgent());
        loader.request({key}, layer);
        QVERIFY(runMainQueueUntil([&] { return !loader.tile(key).isNull() || server.requests.size() == 1; }));
        QVERIFY(loader.tile(key).isNull());
    }

    // Without what its server said about it (no freshness file, or one that does not read), a
    // cached tile is drawn and revalidated as an expired one.
    void tileWithoutItsFreshnessIsExpired_data()
    {
        QTest::addColumn<QByteArray>("meta"); // empty: no file
        QTest::newRow("no freshness file") << QByteArray();
        QTest::newRow("unreadable freshness file") << QByteArray("{not json");
    }

    void tileWithoutItsFreshnessIsExpired()
    {
        QFETCH(QByteArray, meta);
        TileServerStub server;
        server.tiles.insert("/2/2/1.png", pngOf(Qt::blue));
        const TileLayer layer{server.urlTemplate(), QString(), 19};
        const TileKey key = keyOf(layer, 2, 2, 1);
        QVERIFY(disk->write(key, pngOf(Qt::red), {"\"v1\"", {}, QDateTime::currentDateTimeUtc().addSecs(3600)}));
        const QString metaPath = disk->filePath(key).replace(QStringLiteral(".tile"), QStringLiteral(".meta"));
        QVERIFY(QFile::remove(metaPath));
        if (!meta.isEmpty()) {
            QFile damaged(metaPath);
            QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(meta) == meta.size());
        }
        QVERIFY(disk->read(key)->freshness.isExpired(QDateTime::currentDateTimeUtc()));

        server.answerDelayMs = 500;
        TileLoader loader(*disk, TileSource::shared().userAgent());
        loader.request({key}, layer);
        QVERIFY(runMainQueueUntil([&] { return server.requests.size() == 1 && !loader.tile(key).isNull(); }));
        QCOMPARE(loader.tile(key).pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(runMainQueueUntil([&] { return loader.tile(key).pixelColor(0, 0) == QColor(Qt::blue); }));
    }

    void readsCachingHeaders_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<qint64>("lifetimeSeconds");
        const qint64 week = TileFreshness::kDefaultLifetimeSeconds;
        QTest::newRow("max-age") << QByteArray("Cache-Control: public, max-age=600") << qint64(600);
        QTest::newRow("max-age before Expires") << QByteArray("Cache-Control: max-age=60|Expires: Fri, 01 Jan 2100 00:00:00 GMT")
                                                << qint64(60);
        QTest::newRow("no-cache") << QByteArray("Cache-Control: no-cache, max-age=600") << qint64(0);
        QTest::newRow("Expires") << QByteArray("Expires: Sat, 01 Jan 2000 01:00:00 GMT") << qint64(3600);
        QTest::newRow("Expires unreadable") << QByteArray("Expires: 0") << qint64(0);
        QTest::newRow("nothing said") << QByteArray("ETag: \"x\"") << week;
    }

    void readsCachingHeaders()
    {
        QFETCH(QByteArray, headers);
        QFETCH(qint64, lifetimeSeconds);
        QList<QPair<QByteArray, QByteArray>> pairs;
        for (const QByteArray &header : headers.split('|')) {
            const qsizetype colon = header.indexOf(':');
            pairs.append({header.left(colon), header.mid(colon + 1).trimmed()});
        }
        const QDateTime now(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        QCOMPARE(now.secsTo(TileFreshness::fromHeaders(pairs, now).expires), lifetimeSeconds);
    }

    // Over its capacity the cache drops the tiles drawn longest ago, with what it knew of them.
    void dropsTheLeastRecentlyUsedTiles()
    {
        const QByteArray picture = pngOf(Qt::gray);
        const TileKey oldest{QStringLiteral("l"), 1, 0, 0}, used{QStringLiteral("l"), 1, 1, 0},
            newest{QStringLiteral("l"), 1, 0, 1};
        const TileFreshness freshness{"\"e\"", {}, QDateTime::currentDateTimeUtc()};
        TileDiskCache small(cacheDir->path(), 0);
        for (const TileKey &key : {used, oldest, newest}) {
            QVERIFY(small.write(key, picture, freshness));
            QTest::qWait(20); // file times a step apart
        }
        const qint64 oneTile = QFileInfo(small.filePath(used)).size() + QFileInfo(small.filePath(used).replace(QStringLiteral(".tile"), QStringLiteral(".meta"))).size();
        QVERIFY(small.read(used));
        TileDiskCache capped(cacheDir->path(), 2 * oneTile + oneTile / 2);
        QCOMPARE(capped.trim(), 2 * oneTile);
        QVERIFY(!capped.read(oldest));
        QVERIFY(!QFile::exists(capped.filePath(oldest).replace(QStringLiteral(".tile"), QStringLiteral(".meta"))));
        QVERIFY(capped.read(used));
        QVERIFY(capped.read(newest));
    }

private:
    std::unique_ptr<QTemporaryDir> cacheDir;
    std::unique_ptr<TileDiskCache> disk;
};

QTEST_GUILESS_MAIN(MapTilesTest)
#include "test_map_tiles.moc"
