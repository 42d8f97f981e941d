#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storage/Storage.h"
#include "platform/storage/embedded/EmbeddedStorageBackend.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The embedded file store: objects stored under names with blanks, "+" and "/", read back
// through their download address, and names that would leave the store or objects over its size
// cap refused.
class StorageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void storedObjectsReadBackThroughTheirAddress();
    void putReplacesAnObject();
    void missingObjectsHaveNoAddress();
    void objectsOverTheCapAreRefused();
    void namesLeavingTheStoreAreRefused_data();
    void namesLeavingTheStoreAreRefused();
    void addressesWithoutABucketAreRefusedByName();
    void hostedAddressesChooseTheRemoteStore();

private:
    struct PutOutcome
    {
        std::optional<StorageMetadata> metadata;
        std::optional<StorageError> error;
    };
    struct UrlOutcome
    {
        std::optional<QUrl> url;
        std::optional<StorageError> error;
    };
    static PutOutcome put(const StorageReference &ref, const QByteArray &data);
    static UrlOutcome downloadUrl(const StorageReference &ref);
    QStringList filesUnder(const QString &folder) const;

    std::unique_ptr<QTemporaryDir> m_dataDirectory;
};

void StorageTest::init()
{
    m_dataDirectory = std::make_unique<QTemporaryDir>();
    DataDirectory::setPath(m_dataDirectory->path());
    QVERIFY(!Storage::configure("embedded"));
}

StorageTest::PutOutcome StorageTest::put(const StorageReference &ref, const QByteArray &data)
{
    std::optional<PutOutcome> outcome;
    ref.putData(data, [&](std::optional<StorageMetadata> metadata, std::optional<StorageError> error) {
        outcome = PutOutcome{metadata, error};
    });
    if (!runMainQueueUntil([&] { return outcome.has_value(); }))
        qFatal("put never completed");
    return *outcome;
}

StorageTest::UrlOutcome StorageTest::downloadUrl(const StorageReference &ref)
{
    std::optional<UrlOutcome> outcome;
    ref.downloadURL([&](std::optional<QUrl> url, std::optional<StorageError> error) {
        outcome = UrlOutcome{url, error};
    });
    if (!runMainQueueUntil([&] { return outcome.has_value(); }))
        qFatal("download address never came");
    return *outcome;
}

QStringList StorageTest::filesUnder(const QString &folder) const
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

void StorageTest::storedObjectsReadBackThroughTheirAddress()
{
    const QString name = "images/6F9619FF-8B86-D011-B42D-00C04FC964FF + 48213.jpg";
    const QByteArray jpeg = QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(100000, 'x');
    const StorageReference ref = Storage::storage()->reference().child(name);
    QCOMPARE(ref.name(), QString("6F9619FF-8B86-D011-B42D-00C04FC964FF + 48213.jpg"));

    const PutOutcome stored = put(ref, jpeg);
    QVERIFY(!stored.error);
    QCOMPARE(stored.metadata->fullPath, name);
    QCOMPARE(stored.metadata->size, jpeg.size());

    const UrlOutcome address = downloadUrl(ref);
    QVERIFY(!address.error);
    QCOMPARE(address.url->scheme(), QString("file"));
    // The address travels as text in the photo record; read the bytes back from that text.
    const QString file = QUrl(address.url->toString(QUrl::FullyEncoded)).toLocalFile();
    QVERIFY2(file.startsWith(DataDirectory::filePath("storage") + "/"), qPrintable(file));
    QCOMPARE(QUrl(address.url->toString()).toLocalFile(), file);
    QFile reader(file);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.readAll(), jpeg);
    QCOMPARE(filesUnder(DataDirectory::path() + "/storage"), QStringList{file}); // no leftovers
}

void StorageTest::putReplacesAnObject()
{
    const StorageReference ref = Storage::storage()->reference().child("images").child("a b+c.jpg");
    QCOMPARE(ref.fullPath(), QString("images/a b+c.jpg"));
    QVERIFY(!put(ref, "first").error);
    QVERIFY(!put(ref, "second").error);
    QFile reader(downloadUrl(ref).url->toLocalFile());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.readAll(), QByteArray("second"));
}

void StorageTest::missingObjectsHaveNoAddress()
{
    const UrlOutcome address = downloadUrl(Storage::storage()->reference().child("images/none.jpg"));
    QVERIFY(!address.url);
    QCOMPARE(address.error->kind, StorageError::Kind::NotFound);
    QVERIFY(address.error->message.contains("images/none.jpg"));
}

void StorageTest::objectsOverTheCapAreRefused()
{
    const StorageReference ref = Storage::storage()->reference().child("images/large.jpg");
    const QByteArray atTheCap(EmbeddedStorageBackend::MaxObjectBytes, 'x');
    QVERIFY(!put(ref, atTheCap).error);

    const PutOutcome stored = put(ref, atTheCap + 'x');
    QVERIFY(!stored.metadata);
    QCOMPARE(stored.error->kind, StorageError::Kind::StorageFailure);
    QVERIFY2(stored.error->message.contains("images/large.jpg"), qPrintable(stored.error->message));
    // The refused object leaves the stored one as it was.
    QFile reader(downloadUrl(ref).url->toLocalFile());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.size(), EmbeddedStorageBackend::MaxObjectBytes);
}

void StorageTest::namesLeavingTheStoreAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../escape.jpg";
    QTest::newRow("parent further down") << "images/../../escape.jpg";
    QTest::newRow("parent at the end") << "images/..";
    QTest::newRow("absolute") << "/tmp/absolute.jpg";
    QTest::newRow("empty part") << "images//a.jpg";
    QTest::newRow("trailing slash") << "images/";
    QTest::newRow("current folder") << "./a.jpg";
    QTest::newRow("the root") << "";
    QTest::newRow("control character") << "images/a\nb.jpg";
}

void StorageTest::namesLeavingTheStoreAreRefused()
{
    QFETCH(QString, name);
    const StorageReference ref = Storage::storage()->reference().child(name);

    const PutOutcome stored = put(ref, "data");
    QVERIFY(!stored.metadata);
    QCOMPARE(stored.error->kind, StorageError::Kind::InvalidName);
    QVERIFY(filesUnder(m_dataDirectory->path()).isEmpty());
    QCOMPARE(downloadUrl(ref).error->kind, StorageError::Kind::InvalidName);
}

void StorageTest::addressesWithoutABucketAreRefusedByName()
{
    const QString url = "http://127.0.0.1:9199";
    const std::optional<StorageError> error = Storage::configure(url);
    QVERIFY(error);
    QVERIFY(error->message.contains(url));
    QVERIFY(error->message.contains("--storage"));
    QCOMPARE(Storage::storage()->url(), QString("embedded"));
}

void StorageTest::hostedAddressesChooseTheRemoteStore()
{
    const QString url = "gs://example-app.appspot.com";
    QCOMPARE(Storage::configure(url), std::nullopt);
    QCOMPARE(Storage::storage()->url(), url);
    QCOMPARE(Storage::configure("embedded"), std::nullopt);
    QCOMPARE(Storage::storage()->url(), QString("embedded"));
}

QTEST_GUILESS_MAIN(StorageTest)
#include "test_storage.moc"
