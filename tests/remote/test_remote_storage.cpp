/*
 * Exercises the file store backend through its public references: how addresses turn into request
 * URLs, one object's life from upload to deletion, and the error when no store answers. The
 * helpers start a request, run the main queue until its callback has fired and return what it
 * delivered, so the tests read as plain sequences. An answer that does not come aborts the run,
 * since the callbacks write to locals of the helper.
 */
#include "RemotePeers.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storage/remote/RemoteStorageBackend.h"
#include "platform/storage/StorageReference.h"

#include <QTest>

namespace {
// Gives a reference to the store itself; callers add the object's path with child(). A bad address
// aborts at once, because it would be a mistake in the test.
StorageReference storeAt(const QString &url)
{
    QString error;
    const auto address = FileStoreAddress::parse(url, &error);
    if (!address)
        qFatal("%s", qPrintable(error));
    // Each call makes a backend of its own, which the reference shares in owning, so the caller
    // has nothing else to keep alive.
    return StorageReference(std::make_shared<RemoteStorageBackend>(*address), QString());
}

// Both arguments of the upload's callback, kept as they came so that a test can check that the one
// it does not expect is empty.
struct Put
{
    std::optional<StorageMetadata> metadata;
    std::optional<StorageError> error;
};

Put put(const StorageReference &ref, const QByteArray &data)
{
    std::optional<Put> result;
    // The outer optional is set by the callback whatever the result, so the wait also ends on an
    // error.
    ref.putData(data, [&](std::optional<StorageMetadata> metadata, std::optional<StorageError> error) { result = Put{metadata, error}; });
    if (!runMainQueueUntil([&] { return result.has_value(); }, 30000))
        qFatal("upload never completed");
    return *result;
}

std::pair<std::optional<QUrl>, std::optional<StorageError>> downloadUrl(const StorageReference &ref)
{
    std::optional<std::pair<std::optional<QUrl>, std::optional<StorageError>>> result;
    ref.downloadURL([&](std::optional<QUrl> url, std::optional<StorageError> error) { result = {url, error}; });
    if (!runMainQueueUntil([&] { return result.has_value(); }, 30000))
        qFatal("download address never came");
    return *result;
}

std::optional<StorageError> remove(const StorageReference &ref)
{
    // Deletion reports nothing but an error, so the inner optional is empty on success and the
    // outer one shows that the answer has come.
    std::optional<std::optional<StorageError>> result;
    ref.deleteObject([&](std::optional<StorageError> error) { result = error; });
    if (!runMainQueueUntil([&] { return result.has_value(); }, 30000))
        qFatal("delete never completed");
    return *result;
}
}

// The hosted file store's REST backend against the store emulator of firebase-tools.
class RemoteStorageTest : public QObject
{
    Q_OBJECT

private slots:
    void addressesNameTheBucketsApi_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("object");
        // The object's name has to be a single path segment, so its slash becomes %2F; the space
        // becomes %20 and the plus %2B. A raw plus could be read as a space.
        QTest::newRow("hosted") << "gs://my-app.appspot.com"
                                << "https://firebasestorage.googleapis.com/v0/b/my-app.appspot.com/o/images%2Fa%20b%2Bc.jpg";
        QTest::newRow("emulator") << "http://127.0.0.1:9199/demo-test.appspot.com"
                                  << "http://127.0.0.1:9199/v0/b/demo-test.appspot.com/o/images%2Fa%20b%2Bc.jpg";
    }
    void addressesNameTheBucketsApi()
    {
        QFETCH(QString, url);
        QFETCH(QString, object);
        QString error;
        const auto address = FileStoreAddress::parse(url, &error);
        QVERIFY2(address, qPrintable(error));
        // Compared in encoded form, because a decoded URL would hide the very escapes this test is
        // about.
        QCOMPARE(QString::fromLatin1(address->objectUrl(QStringLiteral("images/a b+c.jpg")).toEncoded()), object);
        QVERIFY(!FileStoreAddress::parse(QStringLiteral("http://127.0.0.1:9199"), &error)); // no bucket
    }

    void uploadDownloadAndDelete()
    {
        // Skips this test alone; the other two need no emulator and still run.
        if (const QString reason = FileStorePeer::missing(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        FileStorePeer emulator;
        QVERIFY(emulator.start());
        // The space and the plus send the escaping through a real server, where a wrong form would
        // store the object under another name.
        const StorageReference photo = storeAt(emulator.url()).child(QStringLiteral("images/-Key 1+2.jpg"));
        // The length is given because the array holds raw bytes and not text. With the filler and
        // the two closing bytes the body comes to 70006 bytes.
        QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
        jpeg += QByteArray(70000, 'j') + QByteArray("\xFF\xD9", 2);

        const Put stored = put(photo, jpeg);
        // The message may be evaluated even when the check passes, so it must not reach into an
        // empty error.
        QVERIFY2(!stored.error, qPrintable(stored.error ? stored.error->message : QString()));
        // The server sends back the name it understood, so this shows that the escapes were undone
        // correctly.
        QCOMPARE(stored.metadata->fullPath, QStringLiteral("images/-Key 1+2.jpg"));
        QCOMPARE(stored.metadata->name, QStringLiteral("-Key 1+2.jpg"));
        QCOMPARE(stored.metadata->size, jpeg.size());

        const auto [url, error] = downloadUrl(photo);
        QVERIFY2(url, qPrintable(error ? error->message : QString()));
        // The address carries its own token, which is why the plain fetch below needs no further
        // credential.
        QVERIFY(url->query().contains(QLatin1String("alt=media&token=")));
        QCOMPARE(RemotePeers::fetch(*url), jpeg);

        QCOMPARE(remove(photo), std::nullopt);
        // Asking for the address of a deleted object must fail, so a caller does not receive a
        // link that leads nowhere.
        const auto [gone, notFound] = downloadUrl(photo);
        QVERIFY(!gone);
        QCOMPARE(notFound->kind, StorageError::Kind::NotFound);
        QVERIFY2(notFound->message.contains(QLatin1String("HTTP 404")), qPrintable(notFound->message));
        // A second deletion is reported as not found and not as a success, so callers that do not
        // mind a missing object have to allow for this kind.
        QCOMPARE(remove(photo)->kind, StorageError::Kind::NotFound);
    }

    void anUnreachableStoreIsUnavailable()
    {
        // The address is well formed and has a bucket, b, so parsing succeeds and the failure
        // comes from the connection.
        const StorageReference photo = storeAt(QStringLiteral("http://127.0.0.1:%1/b").arg(RemotePeers::freePort()))
                                           .child(QStringLiteral("images/x.jpg"));
        const Put stored = put(photo, "x");
        QVERIFY(!stored.metadata);
        QCOMPARE(stored.error->kind, StorageError::Kind::Unavailable);
        // The message names the object, so that a failed upload can be told from others in a log.
        QVERIFY(stored.error->message.contains(QLatin1String("images/x.jpg")));
    }
};

QTEST_GUILESS_MAIN(RemoteStorageTest)
#include "test_remote_storage.moc"
