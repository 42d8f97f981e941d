#include "platform/foundation/DispatchQueue.h"
#include "platform/map/TileLoader.h"
#include "platform/map/TileSource.h"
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

// A tile server on loopback: answers the paths it knows with a PNG, everything else with 404,
// and remembers each request's path and User-Agent.
class TileServerStub : public QObject
{
public:
    struct Request
    {
        QByteArray path;
        QByteArray userAgent;
    };

    TileServerStub()
    {
        server.listen(QHostAddress::Any);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString urlTemplate() const
    {
        return QStringLiteral("http://localhost:%1/{z}/{x}/{y}.png").arg(server.serverPort());
    }

    QHash<QByteArray, QByteArray> tiles;
    QList<Request> requests;

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        Request request;
        const QList<QByteArray> lines = pending.split('\n');
        request.path = lines.first().split(' ').value(1);
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = line.mid(11).trimmed();
        }
        requests.append(request);
        const bool known = tiles.contains(request.path);
        const QByteArray body = tiles.value(request.path, "not here");
        const QByteArray status = known ? "200 OK\r\nContent-Type: image/png" : "404 Not Found";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
};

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
            QCOMPARE(request.userAgent, QByteArray("Tachora/" TACHORA_TEST_VERSION));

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

    // Tiles older than a week are drawn at once and fetched again behind the scenes.
    void refreshesStaleTiles()
    {
        TileServerStub server;
        server.tiles.insert("/2/1/1.png", pngOf(Qt::blue));
        const TileLayer layer{server.urlTemplate(), QString(), 19};
        const TileKey key = keyOf(layer, 2, 1, 1);
        QVERIFY(disk->write(key, pngOf(Qt::red)));
        QFile file(disk->filePath(key));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime));
        file.close();

        TileLoader loader(*disk, TileSource::shared().userAgent());
        QSignalSpy loaded(&loader, &TileLoader::tileLoaded);
        loader.request({key}, layer);
        QVERIFY(runMainQueueUntil([&] { return loaded.size() == 2; }));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(loader.tile(key).pixelColor(0, 0), QColor(Qt::blue));
    }

private:
    std::unique_ptr<QTemporaryDir> cacheDir;
    std::unique_ptr<TileDiskCache> disk;
};

QTEST_GUILESS_MAIN(MapTilesTest)
#include "test_map_tiles.moc"
