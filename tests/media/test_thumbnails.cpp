/*
 * Checks how pictures are shrunk to a bound and how the loader answers: through a callback that
 * carries either an image or a text saying what went wrong. `load()` turns that callback into a
 * blocking call by running the main queue until it has come. `DecoderProbe` wraps the real decoder
 * and notes paths and threads, so a test can tell a fresh decode from a cached answer. The slots
 * share one temporary directory, and each writes or removes the files it needs before it loads
 * them.
 */
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/ThumbnailCache.h"
#include "platform/media/picker/ThumbnailDecoder.h"
#include "platform/media/picker/ThumbnailLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
constexpr QSize Bound{256, 256};

// What the decoder was asked, and on which threads.
struct DecoderProbe
{
    // The returned function keeps a pointer to this probe, so the probe has to outlive the loader
    // that holds the function; the tests declare it first.
    ThumbnailLoader::Decoder decoder()
    {
        return [this](const QString &path, QSize bound) {
            QMutexLocker lock(&mutex);
            threads << QThread::currentThread();
            paths << path;
            // Released before decoding: the mutex guards only the two lists, and holding it longer
            // would make decodes on several threads run one after another.
            lock.unlock();
            return ThumbnailDecoder::decode(path, bound);
        };
    }

    QMutex mutex;
    QList<QThread *> threads;
    QStringList paths;
};

// The thumbnail `loader` makes of the file at `path`, and the thread the answer came on.
struct Answer
{
    std::optional<ThumbnailCache::Thumbnail> thumbnail;
    QThread *thread = nullptr;

    // Needs an answer that holds an image; `std::get` throws when it holds a text instead.
    QSize size() const { return std::get<QImage>(*thumbnail).size(); }
    // An empty text does not count: the loader has to say something about the failure.
    bool isProblem() const { return std::holds_alternative<QString>(*thumbnail) && !std::get<QString>(*thumbnail).isEmpty(); }
};

Answer load(ThumbnailLoader &loader, const QString &path)
{
    Answer answer;
    loader.load(path, Bound, [&answer](const ThumbnailCache::Thumbnail &thumbnail) {
        answer.thumbnail = thumbnail;
        answer.thread = QThread::currentThread();
    });
    runMainQueueUntil([&answer] { return answer.thumbnail.has_value(); });
    return answer;
}
}

// The photo picker's thumbnails: small, made off the main thread, kept per version of a file,
// and a file that cannot be read answered with why.
class TestThumbnails : public QObject
{
    Q_OBJECT

private slots:
    void aLargePhotoIsDecodedSmallAndUpright_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("thumbnail");
        // The longer side sets the scale: 4000 becomes 256, and 3000 * 256 / 4000 gives 192.
        QTest::newRow("landscape, 12 megapixels") << QSize(4000, 3000) << QSize(256, 192);
        // Here the height is the longer side: 600 * 256 / 1200 gives 128.
        QTest::newRow("portrait") << QSize(600, 1200) << QSize(128, 256);
        QTest::newRow("smaller than the bound stays") << QSize(100, 50) << QSize(100, 50);
    }

    void aLargePhotoIsDecodedSmallAndUpright()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, thumbnail);
        QImage image(photo, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(image.save(path, "JPEG"));
        const auto decoded = ThumbnailDecoder::decode(path, Bound);
        QVERIFY(std::holds_alternative<QImage>(decoded));
        QCOMPARE(std::get<QImage>(decoded).size(), thumbnail);
    }

    void thumbnailsAreMadeOffTheMainThreadAndKept()
    {
        const QString path = writePicture(QStringLiteral("kept.png"), QSize(640, 480));
        DecoderProbe probe;
        ThumbnailCache cache;
        ThumbnailLoader loader(probe.decoder(), cache);

        const Answer first = load(loader, path);
        // The answer stays empty if the wait in `load()` ended without a callback, so this goes
        // before `size()`.
        QVERIFY(first.thumbnail);
        QCOMPARE(first.size(), QSize(256, 192));
        QCOMPARE(probe.paths, QStringList{path});
        // The answer has arrived, so the one decode is over and the probe's lists can be read
        // without its mutex.
        QVERIFY(probe.threads.constFirst() != QThread::currentThread());
        QCOMPARE(first.thread, QThread::currentThread()); // answered on the main thread

        // Asked again (a tile scrolled back into view): from the cache.
        QCOMPARE(load(loader, path).size(), QSize(256, 192));
        QCOMPARE(probe.paths.size(), 1);

        // The file changed on disk: read again.
        QTest::qWait(20);
        // The pause before this lets the two writes carry different file times. The new shape,
        // 300x600, fits the bound as 128x256, so a stale 256x192 from the cache would be noticed.
        writePicture(QStringLiteral("kept.png"), QSize(300, 600));
        const Answer changed = load(loader, path);
        QCOMPARE(probe.paths.size(), 2);
        QCOMPARE(changed.size(), QSize(128, 256));
    }

    // A tile that scrolled away before a thread took its request up: nothing decoded, no answer.
    void aCancelledRequestIsNotDecoded()
    {
        // With 8 ideal threads this makes 20 requests, more than twice what the last check allows,
        // so a loader that ignored the flags would exceed it.
        const int requestCount = 2 * QThread::idealThreadCount() + 4;
        QStringList paths;
        for (int i = 0; i < requestCount; ++i)
            paths << writePicture(QStringLiteral("passed-%1.png").arg(i), QSize(64, 64));
        QMutex held;
        held.lock(); // keeps the loader's threads busy until the requests are cancelled
        DecoderProbe probe;
        ThumbnailCache cache;
        // The probe is reached only after `held` has been taken, so its list counts the decodes
        // that went ahead once the mutex was released.
        ThumbnailLoader loader(
            [&held, &probe](const QString &file, QSize bound) {
                QMutexLocker wait(&held);
                return probe.decoder()(file, bound);
            },
            cache);
        int answers = 0;
        QList<ThumbnailLoader::CancelFlag> requests;
        for (const QString &path : paths)
            requests << loader.load(path, Bound, [&answers](const ThumbnailCache::Thumbnail &) { ++answers; });
        // The flags are set while `held` is still locked. Unlocking first would let the threads
        // decode requests that are not cancelled yet.
        for (const ThumbnailLoader::CancelFlag &request : requests)
            *request = true;
        held.unlock();
        // There is no event to wait for when nothing should happen, so a wrong answer gets a fixed
        // time to turn up.
        runMainQueueFor(200);
        QCOMPARE(answers, 0);
        // A thread that had already taken up a request may still decode it, one for each thread,
        // so the limit is the thread count and not zero. Even those requests must not answer.
        QVERIFY2(probe.paths.size() <= QThread::idealThreadCount(), qPrintable(QString::number(probe.paths.size())));
    }

    void aFileThatCannotBeReadIsAnsweredWithWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("not a picture") << QByteArray("plain text, named as a photo") << true;
        // Starts as a real JPEG but breaks off after 200 bytes.
        QTest::newRow("cut short") << pictureBytes().left(200) << true;
        QTest::newRow("gone") << QByteArray() << false;
    }

    void aFileThatCannotBeReadIsAnsweredWithWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString path = m_dir.filePath(QStringLiteral("damaged.jpg"));
        // The rows share one file name, and "gone" needs the file that earlier rows left behind to
        // be absent.
        QFile::remove(path);
        if (exists) {
            // The file closes at the end of this block, which flushes the bytes before the loader
            // reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ThumbnailCache cache;
        ThumbnailLoader loader({}, cache);
        QVERIFY(load(loader, path).isProblem());
    }

private:
    static QByteArray pictureBytes()
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }

    QString writePicture(const QString &name, QSize size)
    {
        const QString path = m_dir.filePath(name);
        // `name` may contain folders; saving would fail if they did not exist.
        QDir().mkpath(QFileInfo(path).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path, "PNG");
        return path;
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestThumbnails)
#include "test_thumbnails.moc"
