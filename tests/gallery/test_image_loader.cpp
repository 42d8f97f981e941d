/*
 * Drives the shared ImageLoader with files, loopback servers and damaged cache entries, and checks
 * which picture or error each load answers with. The helper load() turns the loader's callback
 * into a returned value by running the main queue until the answer arrives. Because the loader is
 * one shared instance, init() resets its limits and memory cache and sets up a new data directory
 * before each test function and data row. Tests that need tighter limits set them afterwards. The
 * servers' request and connection counts show whether an answer was fetched or remembered.
 */
#include "support/EndlessServer.h"
#include "PictureServer.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/images/ImageDiskCache.h"
#include "platform/media/images/ImageLoader.h"
#include "platform/media/images/WebImage.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIImageView.h"
#include "support/TestDataDirectory.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <QThread>

namespace {
struct Loaded
{
    QImage image;
    QString error;
};

// Runs the main queue for up to 10 seconds so that the loader's callback can be delivered. A
// timeout gives a null image with the error "no answer", so a check for an empty error fails with
// a readable text.
Loaded load(const QUrl &url)
{
    std::optional<Loaded> loaded;
    ImageLoader::shared().load(url, [&](const QImage &image, const QString &error) { loaded = Loaded{image, error}; });
    if (!runMainQueueUntil([&] { return loaded.has_value(); }, 10000))
        return {QImage(), QStringLiteral("no answer")};
    return *loaded;
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QImage leaves the pixels of a new image uninitialised; the fill gives them defined content.
    image.fill(Qt::darkCyan);
    return image;
}

// Creates the parent folders first, because QImage::save does not. The format is fixed to PNG
// whatever the name says, so a path ending in .jpg also gets PNG data.
QString writePicture(const QString &filePath, const QImage &image)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    image.save(filePath, "PNG");
    return filePath;
}
}

// The image loader opens only web pictures and pictures of this installation's file store,
// caps what it downloads and decodes, and caches what it loaded.
class ImageLoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The new directory is constructed before the assignment destroys the one of the previous
        // test.
        m_data = std::make_unique<TestDataDirectory>();
        // Empty braces stand for the default limits and undo the small caps an earlier test left
        // on the shared loader.
        ImageLoader::shared().setLimits({});
        ImageLoader::shared().clearMemoryCache();
    }
    void refusesAddressesOutsideTheStore_data();
    void refusesAddressesOutsideTheStore();
    void loadsPicturesOfTheStore();
    void refusesOversizedPictures();
    void refusesOversizedDownloads();
    void endlessDownloadStopsAtTheCap_data();
    void endlessDownloadStopsAtTheCap();
    void stalledDownloadIsGivenUp();
    void refusesRedirectsToLocalFiles();
    void secondLoadMakesNoRequest();
    void loadsUnderWayAreJoined();
    void refusalsAreRemembered_data();
    void refusalsAreRemembered();
    void damagedCacheEntryIsFetchedAgain();
    void diskCacheDropsLeastRecentlyUsed();
    void imageViewKeepsPlaceholderForRefusedAddresses();

private:
    // QDir::filePath joins the parts without resolving ".." and without asking whether the file
    // exists.
    QString storeFile(const QString &name) { return QDir(Storage::embeddedFolder()).filePath(name); }

    std::unique_ptr<TestDataDirectory> m_data;
};

// The rows carry a word instead of an address, since Qt Test runs this function before init() has
// made the row's data directory.
void ImageLoaderTest::refusesAddressesOutsideTheStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file outside the store") << "outside";
    QTest::newRow("climbing out of the store") << "climb";
    QTest::newRow("link out of the store") << "link";
    QTest::newRow("unknown scheme") << "ftp";
    QTest::newRow("resource scheme") << "qrc";
    QTest::newRow("data address") << "data";
    QTest::newRow("file on another host") << "host";
}

void ImageLoaderTest::refusesAddressesOutsideTheStore()
{
    QFETCH(QString, kind);
    // Both pictures exist and are valid, so the rows "outside" and "host" cannot be refused merely
    // because the file is missing or unreadable.
    const QString outside = writePicture(QDir(m_data->path()).filePath("private/secret.png"), picture(4, 4));
    writePicture(storeFile("images/inside.png"), picture(4, 4));
    // The link's own path lies in the store and its target does not, so comparing the path's text
    // alone would let it through.
    QFile::link(outside, storeFile("images/link.png"));
    const QHash<QString, QUrl> addresses = {
        {"outside", QUrl::fromLocalFile(outside)},
        {"climb", QUrl::fromLocalFile(storeFile("images/../../private/secret.png"))},
        {"link", QUrl::fromLocalFile(storeFile("images/link.png"))},
        {"ftp", QUrl("ftp://127.0.0.1/picture.png")},
        {"qrc", QUrl("qrc:/images/ic_add.svg")},
        {"data", QUrl("data:image/png;base64,iVBORw0KGgo=")},
        {"host", QUrl("file://otherhost" + storeFile("images/inside.png"))},
    };
    const Loaded loaded = load(addresses.value(kind));
    QVERIFY(loaded.image.isNull());
    QVERIFY2(!loaded.error.isEmpty(), qPrintable(kind));
}

void ImageLoaderTest::loadsPicturesOfTheStore()
{
    // The blanks and the plus sign check that the address leads back to the same file name. The
    // content is PNG although the name ends in .jpg, so the suffix must not decide how it is
    // decoded.
    const QString file = writePicture(storeFile("images/ABC + 12.jpg"), picture(6, 3));
    const Loaded loaded = load(QUrl::fromLocalFile(file));
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QCOMPARE(loaded.image.size(), QSize(6, 3));
}

void ImageLoaderTest::refusesOversizedPictures()
{
    // The pixel limit is inclusive: 101 x 100 = 10'100 is refused, while 100 x 100 = 10'000 meets
    // it exactly and has to load. The 20 MiB download cap is far above either file, so the pixel
    // count alone decides.
    ImageLoader::shared().setLimits({.maxDownloadBytes = 20 << 20, .maxPixels = 10'000, .memoryBudgetBytes = 1 << 20});
    const QString file = writePicture(storeFile("images/huge.png"), picture(101, 100));
    const Loaded loaded = load(QUrl::fromLocalFile(file));
    QVERIFY(loaded.image.isNull());
    QVERIFY2(loaded.error.contains("too large"), qPrintable(loaded.error));
    QVERIFY(load(QUrl::fromLocalFile(writePicture(storeFile("images/fits.png"), picture(100, 100)))).error.isEmpty());
}

void ImageLoaderTest::refusesOversizedDownloads()
{
    // The body has 5000 bytes against a cap of 1000. It is no picture either, so an error about
    // the size shows that the cap acts before decoding.
    ImageLoader::shared().setLimits({.maxDownloadBytes = 1000, .maxPixels = 40'000'000, .memoryBudgetBytes = 1 << 20});
    PictureServer server;
    server.serve("/big.png", "200 OK", {}, QByteArray(5000, 'x'));
    const Loaded loaded = load(server.url("/big.png"));
    QVERIFY(loaded.image.isNull());
    QVERIFY2(loaded.error.contains("larger than"), qPrintable(loaded.error));
}

void ImageLoaderTest::endlessDownloadStopsAtTheCap_data()
{
    QTest::addColumn<qint64>("announcedLength"); // -1: none
    QTest::newRow("no length") << qint64(-1);
    // 1 << 40 is 1 TiB, far over the 1 MiB cap of the test. The cast comes before the shift
    // because an int cannot be shifted by 40.
    QTest::newRow("length over the cap") << (qint64(1) << 40);
}

void ImageLoaderTest::endlessDownloadStopsAtTheCap()
{
    QFETCH(qint64, announcedLength);
    // The cap is 1 MiB. The last check allows 32 MiB more for buffered data, so the server may
    // have sent just under 33 MiB.
    constexpr qint64 cap = 1 << 20;
    ImageLoader::shared().setLimits({.maxDownloadBytes = cap, .maxPixels = 40'000'000, .memoryBudgetBytes = 1 << 20});
    EndlessServer server(announcedLength);
    std::optional<Loaded> loaded;
    // The loader is called directly here, because load() would keep the main queue running and
    // this test has to hold it still in mid-transfer.
    ImageLoader::shared().load(server.url("/endless.png"), [&](const QImage &image, const QString &error) {
        loaded = Loaded{image, error};
    });
    // Waits until the server is answering, so that the sleep below falls into the transfer and not
    // before it.
    QVERIFY(runMainQueueUntil([&] { return server.answering(); }, 10000));
    // A main thread busy elsewhere (decoding other cards) must not let the download run on.
    QThread::msleep(500);
    QVERIFY(runMainQueueUntil([&] { return loaded.has_value(); }, 10000));
    QVERIFY2(loaded->error.contains("larger than"), qPrintable(loaded->error));
    // What the loopback's socket buffers hold comes on top of the cap.
    QVERIFY2(server.sent() < cap + (32 << 20), qPrintable(QString::number(server.sent())));
}

// A server that takes the connection and never answers holds the card for the transfer
// timeout only; the next showing tries again.
void ImageLoaderTest::stalledDownloadIsGivenUp()
{
    // Starts from the default limits and shortens only the timeout. 300 ms is well within the 10
    // seconds that load() waits, so the loader's own error arrives first.
    ImageLoader::Limits limits;
    limits.transferTimeoutMs = 300;
    ImageLoader::shared().setLimits(limits);
    QTcpServer stalled;
    // With no port given, listen() takes a free one, which serverPort() then reports.
    QVERIFY(stalled.listen(QHostAddress::LocalHost));
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/stalled.png").arg(stalled.serverPort()));
    const Loaded loaded = load(address);
    QVERIFY(loaded.image.isNull());
    QVERIFY2(loaded.error.contains("sent nothing"), qPrintable(loaded.error));
    // The same error alone could be a remembered one; the connection count below shows that this
    // load went to the server again.
    QVERIFY(load(address).error.contains("sent nothing"));
    int connections = 0;
    // Each call hands out one waiting connection, and null ends the loop when none is left.
    while (stalled.nextPendingConnection())
        ++connections;
    QCOMPARE(connections, 2);
}

void ImageLoaderTest::refusesRedirectsToLocalFiles()
{
    // The loader opens this file when asked for it directly, so the refusal below comes from
    // reaching it through a web redirect.
    const QString file = writePicture(storeFile("images/inside.png"), picture(4, 4));
    PictureServer server;
    server.serveRedirect("/to-file.png", QUrl::fromLocalFile(file));
    server.servePicture("/target.png", picture(5, 5));
    server.serveRedirect("/to-web.png", server.url("/target.png"));
    QVERIFY(load(server.url("/to-file.png")).image.isNull());
    // Redirects as such still work. The 5 x 5 size tells the web picture from the 4 x 4 file.
    QCOMPARE(load(server.url("/to-web.png")).image.size(), QSize(5, 5));
}

// Three loads may cost one request: the second is answered from what the first left behind, and
// the third from disk after the memory cache is cleared. The final count covers both.
void ImageLoaderTest::secondLoadMakesNoRequest()
{
    PictureServer server;
    server.servePicture("/photo.png", picture(8, 8));
    QCOMPARE(load(server.url("/photo.png")).image.size(), QSize(8, 8));
    QCOMPARE(server.requests(), 1);
    QCOMPARE(load(server.url("/photo.png")).image.size(), QSize(8, 8));
    // Without the decoded picture the disk cache still answers.
    ImageLoader::shared().clearMemoryCache();
    QCOMPARE(load(server.url("/photo.png")).image.size(), QSize(8, 8));
    QCOMPARE(server.requests(), 1);
}

void ImageLoaderTest::loadsUnderWayAreJoined()
{
    PictureServer server;
    server.servePicture("/photo.png", picture(8, 8));
    QList<QSize> sizes;
    // The four loads start back to back, before the main queue runs again, so they are all under
    // way together. One request must then serve the four callbacks.
    for (int card = 0; card < 4; ++card)
        ImageLoader::shared().load(server.url("/photo.png"),
                                   [&](const QImage &image, const QString &) { sizes.append(image.size()); });
    QVERIFY(runMainQueueUntil([&] { return sizes.size() == 4; }, 10000));
    QCOMPARE(sizes, QList<QSize>(4, QSize(8, 8)));
    QCOMPARE(server.requests(), 1);
}

// Two loads of one address make two requests unless the first refusal is remembered. An expected 1
// therefore means the second load was answered without the server, and 2 that a 404 is asked for
// again.
void ImageLoaderTest::refusalsAreRemembered_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("requests"); // after two loads
    QTest::newRow("too large") << QByteArray("200 OK") << QByteArray(5000, 'x') << 1;
    QTest::newRow("not a picture") << QByteArray("200 OK") << QByteArray("<html></html>") << 1;
    QTest::newRow("missing, may come later") << QByteArray("404 Not Found") << QByteArray() << 2;
}

void ImageLoaderTest::refusalsAreRemembered()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(int, requests);
    // The cap of 1000 stops the 5000-byte body during the download, while the 13 bytes of HTML
    // pass it and fail as a picture. The two refusals thus arise at different stages.
    ImageLoader::shared().setLimits({.maxDownloadBytes = 1000, .maxPixels = 40'000'000, .memoryBudgetBytes = 1 << 20});
    PictureServer server;
    server.serve("/bad.png", status, {}, body);
    const Loaded first = load(server.url("/bad.png"));
    const Loaded second = load(server.url("/bad.png"));
    QVERIFY(first.image.isNull() && second.image.isNull());
    // A remembered refusal has to repeat the original error text, and a repeated 404 has to give
    // the same one.
    QCOMPARE(second.error, first.error);
    QCOMPARE(server.requests(), requests);
}

void ImageLoaderTest::damagedCacheEntryIsFetchedAgain()
{
    PictureServer server;
    server.servePicture("/photo.png", picture(8, 8));
    QCOMPARE(load(server.url("/photo.png")).image.size(), QSize(8, 8));
    // Relies on the loader keeping its disk cache in "image-cache" under the data directory, with
    // one file for each loaded picture.
    const QDir cache(QDir(m_data->path()).filePath("image-cache"));
    const QStringList entries = cache.entryList(QDir::Files);
    QCOMPARE(entries.size(), 1);
    QFile damaged(cache.filePath(entries.first()));
    // WriteOnly empties the entry first, so what remains begins like a PNG but cannot be decoded.
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("\x89PNG cut short") > 0);
    // Closing flushes the buffered bytes, so the next load meets the damaged content on disk.
    damaged.close();

    // With the decoded picture still in memory the load would not reach the damaged file.
    ImageLoader::shared().clearMemoryCache();
    const Loaded again = load(server.url("/photo.png"));
    QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
    QCOMPARE(again.image.size(), QSize(8, 8));
    QCOMPARE(server.requests(), 2);
    // The entry is whole again: the next load needs no request.
    ImageLoader::shared().clearMemoryCache();
    QCOMPARE(load(server.url("/photo.png")).image.size(), QSize(8, 8));
    QCOMPARE(server.requests(), 2);
}

void ImageLoaderTest::diskCacheDropsLeastRecentlyUsed()
{
    // Two entries of 400 bytes fit into 1000; the third brings the total to 1200, so one has to go
    // to get back to 800.
    const ImageDiskCache cache(QDir(m_data->path()).filePath("small-cache"), 1000);
    const QByteArray bytes(400, 'p');
    const auto address = [](const char *name) { return QUrl(QStringLiteral("https://example.com/") + name); };
    // Modification times mark use; a pause keeps them apart on coarse clocks.
    const auto next = [] { QThread::msleep(20); };
    cache.write(address("a"), bytes);
    next();
    cache.write(address("b"), bytes);
    next();
    QVERIFY(cache.read(address("a"))); // a is now newer than b
    next();
    cache.write(address("c"), bytes);
    // b was last used before a was read again, so b is the one dropped. Dropping by time of
    // writing would have taken a instead.
    QVERIFY(!cache.read(address("b")));
    QVERIFY(cache.read(address("a")));
    QVERIFY(cache.read(address("c")));
}

void ImageLoaderTest::imageViewKeepsPlaceholderForRefusedAddresses()
{
    UIImageView view;
    setImageWithURL(&view, imageAddress("ftp://127.0.0.1/a.png"),
                    {.placeholder = "ic_place_h", .showsActivityIndicator = true, .scale = 2, .fadeSeconds = 1});
    // Checked before the main queue runs: the placeholder and the single indicator subview must be
    // there as soon as the call returns, even for an address that will be refused.
    QCOMPARE(view.imageName(), QString("ic_place_h"));
    QCOMPARE(view.subviews().size(), 1);
    // The refusal arrives through the main queue and takes the indicator away, leaving the view
    // without a picture.
    QVERIFY(runMainQueueUntil([&] { return view.subviews().isEmpty(); }));
    QVERIFY(!view.hasPicture());

    const QString file = writePicture(storeFile("images/ok.png"), picture(8, 4));
    setImageWithURL(&view, QUrl::fromLocalFile(file), {.placeholder = "ic_place_h", .scale = 2, .fadeSeconds = 1});
    QVERIFY(runMainQueueUntil([&] { return view.hasPicture(); }));
    // The requested scale becomes the picture's pixel ratio, so 8 x 4 pixels at scale 2 cover 4 x
    // 2 points.
    QCOMPARE(view.picture().devicePixelRatio(), 2.0);
    QCOMPARE(view.pictureFadeSeconds(), 1.0);
}

// QCoreApplication gives the tests an event loop without needing a display. The .moc file is
// included below because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(ImageLoaderTest)
#include "test_image_loader.moc"
