/*
 * Stores objects through the storage interface and checks the results both through their download
 * addresses and directly on disk, then checks how addresses are traced back to object names. Each
 * test function and each data row gets a new temporary data folder and the embedded store. Puts
 * and address requests answer through callbacks on the main queue, which two helpers turn into
 * plain return values by running that queue. Tests that choose a remote store only configure it
 * and resolve addresses against it; they put and fetch nothing there.
 */
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredObjectAddress.h"
#include "platform/storage/embedded/EmbeddedStorageBackend.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The embedded file store: objects stored under names with blanks, "+" and "/", read back
// through their download address, and names that would leave the store or objects over its size
// cap refused. Which object an address names, however it is spelled.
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
    void addressesResolveToTheObjectTheyReach_data();
    void addressesResolveToTheObjectTheyReach();

private:
    // What the callback of a put delivered. The tests expect metadata alone after success and an
    // error alone after a refusal, so they check one before reading the other.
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

    // Replaced by init(); the folder of the previous run is deleted when its QTemporaryDir is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dataDirectory;
};

void StorageTest::init()
{
    m_dataDirectory = std::make_unique<QTemporaryDir>();
    // The path is set before the store is configured, so that the embedded store finds the new
    // folder whenever it looks the path up.
    DataDirectory::setPath(m_dataDirectory->path());
    // configure() returns an error or nothing, hence the negation. It also brings back the
    // embedded store after a row that ended with a remote one.
    QVERIFY(!Storage::configure("embedded"));
}

StorageTest::PutOutcome StorageTest::put(const StorageReference &ref, const QByteArray &data)
{
    // Stays empty until the callback runs, which tells "no answer yet" from an answer that carries
    // an error.
    std::optional<PutOutcome> outcome;
    ref.putData(data, [&](std::optional<StorageMetadata> metadata, std::optional<StorageError> error) {
        outcome = PutOutcome{metadata, error};
    });
    // The callback writes to a local variable by reference, so this function must not return
    // before it has run; qFatal ends the program rather than let a late callback write to a dead
    // variable.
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
    // Waits for the same reason as put(): the callback refers to a local variable.
    if (!runMainQueueUntil([&] { return outcome.has_value(); }))
        qFatal("download address never came");
    return *outcome;
}

QStringList StorageTest::filesUnder(const QString &folder) const
{
    QStringList files;
    // Hidden files and all subfolders are included, so a temporary file left behind under a dot
    // name is found too. Folders are not listed, so empty ones do not count.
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
    // name() is only the part after the last "/", while fullPath keeps the whole name.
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
    // The "/" at the end matters: without it a neighbouring folder such as "storage2" would pass
    // as well.
    QVERIFY2(file.startsWith(DataDirectory::filePath("storage") + "/"), qPrintable(file));
    // The default text form of the address leaves more characters readable than the encoded one;
    // both must lead to the same file.
    QCOMPARE(QUrl(address.url->toString()).toLocalFile(), file);
    QFile reader(file);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.readAll(), jpeg);
    QCOMPARE(filesUnder(DataDirectory::path() + "/storage"), QStringList{file}); // no leftovers
}

void StorageTest::putReplacesAnObject()
{
    const StorageReference ref = Storage::storage()->reference().child("images").child("a b+c.jpg");
    // Two child() calls join to the same kind of path as one call with "/" in the name.
    QCOMPARE(ref.fullPath(), QString("images/a b+c.jpg"));
    QVERIFY(!put(ref, "first").error);
    QVERIFY(!put(ref, "second").error);
    QFile reader(downloadUrl(ref).url->toLocalFile());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // Exact contents show that the second put overwrote the file; appending would give
    // "firstsecond".
    QCOMPARE(reader.readAll(), QByteArray("second"));
}

void StorageTest::missingObjectsHaveNoAddress()
{
    // The name is well formed, so the answer must be NotFound and not InvalidName.
    const UrlOutcome address = downloadUrl(Storage::storage()->reference().child("images/none.jpg"));
    QVERIFY(!address.url);
    QCOMPARE(address.error->kind, StorageError::Kind::NotFound);
    QVERIFY(address.error->message.contains("images/none.jpg"));
}

void StorageTest::objectsOverTheCapAreRefused()
{
    const StorageReference ref = Storage::storage()->reference().child("images/large.jpg");
    // The cap is inclusive: exactly MaxObjectBytes is accepted, and one byte more is refused
    // below.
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
    // The rule concerns the spelling, not just where the path ends up: "./a.jpg" and
    // "images//a.jpg" would stay inside the store, yet they are refused because a part is "." or
    // empty.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../escape.jpg";
    // One folder down and two up ends one level above the store.
    QTest::newRow("parent further down") << "images/../../escape.jpg";
    // Leads back to the store's own folder, which is no object.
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
    // Building the reference does not fail on a bad name; the error comes from the put and from
    // the address request.
    const StorageReference ref = Storage::storage()->reference().child(name);

    const PutOutcome stored = put(ref, "data");
    QVERIFY(!stored.metadata);
    QCOMPARE(stored.error->kind, StorageError::Kind::InvalidName);
    // Searches the whole data folder and not just the store's, because "../escape.jpg" would land
    // beside the store.
    QVERIFY(filesUnder(m_dataDirectory->path()).isEmpty());
    // The name is checked here too, so a bad name is told apart from an object that does not
    // exist.
    QCOMPARE(downloadUrl(ref).error->kind, StorageError::Kind::InvalidName);
}

void StorageTest::addressesWithoutABucketAreRefusedByName()
{
    // Host and port without a path. The emulator address used further down has "/bucket" after the
    // port and is accepted.
    const QString url = "http://127.0.0.1:9199";
    const std::optional<StorageError> error = Storage::configure(url);
    QVERIFY(error);
    // The message must quote the refused address and name the option it belongs to.
    QVERIFY(error->message.contains(url));
    QVERIFY(error->message.contains("--storage"));
    // A refused configuration leaves the store chosen in init() in use.
    QCOMPARE(Storage::storage()->url(), QString("embedded"));
}

void StorageTest::hostedAddressesChooseTheRemoteStore()
{
    const QString url = "gs://example-app.appspot.com";
    // nullopt means that the address was accepted; url() then gives it back unchanged.
    QCOMPARE(Storage::configure(url), std::nullopt);
    QCOMPARE(Storage::storage()->url(), url);
    QCOMPARE(Storage::configure("embedded"), std::nullopt);
    QCOMPARE(Storage::storage()->url(), QString("embedded"));
}

void StorageTest::addressesResolveToTheObjectTheyReach_data()
{
    QTest::addColumn<QString>("store");
    // The rows are built before init() makes the folder of each run, so the address holds a
    // placeholder that the test fills in.
    QTest::addColumn<QString>("address"); // STORE: the embedded store's folder, without its first "/"
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // The kinds travel as int because the column is declared as int; the test converts its result
    // the same way.
    const int object = int(StoredObjectAddress::Kind::Object);
    const int mayBe = int(StoredObjectAddress::Kind::MayBeObject);
    const int elsewhere = int(StoredObjectAddress::Kind::Elsewhere);
    const QString embedded = "embedded";
    const QString picture = "images/a + 1.jpg";
    // In a path "%20" is a blank and "+" stands for itself, so "a%20+%201.jpg" gives "a + 1.jpg".
    QTest::newRow("file") << embedded << "file:///STORE/images/a%20+%201.jpg" << object << picture;
    QTest::newRow("file on localhost") << embedded << "file://localhost/STORE/images/a%20+%201.jpg" << object
                                       << picture;
    QTest::newRow("file on 127.0.0.1") << embedded << "file://127.0.0.1/STORE/images/a%20+%201.jpg" << object
                                       << picture;
    QTest::newRow("scheme in capitals") << embedded << "FILE:///STORE/images/a%20+%201.jpg" << object << picture;
    // The folder "sub" does not exist, so the ".." has to be worked out on the text and not by
    // asking the file system.
    QTest::newRow("through a missing folder")
        << embedded << "file:///STORE/images/sub/../a%20+%201.jpg" << object << picture;
    QTest::newRow("dot step, '+' encoded") << embedded << "file:///STORE/images/./a%20%2B%201.jpg" << object << picture;
    // Resolving does not need the object to exist; a path inside the store is enough.
    QTest::newRow("a file not stored yet") << embedded << "file:///STORE/images/b.jpg" << object << "images/b.jpg";
    // The path fits but the host is not known to be this machine, so the name is given with a
    // doubt.
    QTest::newRow("file on another host")
        << embedded << "file://otherhost/STORE/images/a%20+%201.jpg" << mayBe << picture;
    // "images/../../outside.jpg" ends one level above the store, so no name is given.
    QTest::newRow("climbing out") << embedded << "file:///STORE/images/../../outside.jpg" << elsewhere << "";
    QTest::newRow("web address") << embedded << "https://example.org/images/a.jpg" << elsewhere << "";

    // The path of the store address is the bucket. Object addresses have the form
    // /v0/b/<bucket>/o/<name>, with each "/" inside the name written as "%2F".
    const QString emulator = "http://127.0.0.1:9199/bucket";
    // The query after "?" plays no part in the name.
    const QString encoded = "/v0/b/bucket/o/images%2Fa%20%2B%201.jpg?alt=media&token=t";
    QTest::newRow("object") << emulator << "http://127.0.0.1:9199" + encoded << object << picture;
    QTest::newRow("localhost") << emulator << "http://localhost:9199" + encoded << object << picture;
    QTest::newRow("::1") << emulator << "http://[::1]:9199" + encoded << object << picture;
    QTest::newRow("capitals") << emulator << "HTTP://LOCALHOST:9199" + encoded << object << picture;
    // The steps cancel out: "b/./bucket" is "b/bucket" and "o/x/.." is "o".
    QTest::newRow("dot steps") << emulator << "http://127.0.0.1:9199/v0/b/./bucket/o/x/../images%2Fa.jpg" << object
                               << "images/a.jpg";
    // "%69" is "i" and "%61" is "a"; encoding letters that need none must not change the name.
    QTest::newRow("letters encoded") << emulator << "http://127.0.0.1:9199/v0/b/bucket/o/%69mages%2F%61.jpg" << object
                                     << "images/a.jpg";
    // Same server but another bucket: certainly not this store's object, so Elsewhere and not
    // MayBeObject.
    QTest::newRow("another bucket") << emulator << "http://127.0.0.1:9199/v0/b/other/o/images%2Fa.jpg" << elsewhere
                                    << "";
    // Nothing follows "/o/", so there is no object to name.
    QTest::newRow("not an object") << emulator << "http://127.0.0.1:9199/v0/b/bucket/o/" << elsewhere << "";
    // In this row and the next two, bucket and name match but host, port or scheme differs, which
    // leaves open whether the same server answers.
    QTest::newRow("another host") << emulator << "http://192.0.2.7:9199/v0/b/bucket/o/images%2Fa.jpg" << mayBe
                                  << "images/a.jpg";
    QTest::newRow("another port") << emulator << "http://127.0.0.1:9200/v0/b/bucket/o/images%2Fa.jpg" << mayBe
                                  << "images/a.jpg";
    QTest::newRow("another scheme") << emulator << "https://127.0.0.1:9199/v0/b/bucket/o/images%2Fa.jpg" << mayBe
                                    << "images/a.jpg";
    // A file address cannot reach a remote store, even when its path looks like that of an object.
    QTest::newRow("file address") << emulator << "file:///v0/b/bucket/o/images%2Fa.jpg" << elsewhere << "";

    const QString hosted = "gs://app.appspot.com";
    const QString service = "/v0/b/app.appspot.com/o/images%2Fa.jpg";
    QTest::newRow("hosted") << hosted << "https://firebasestorage.googleapis.com" + service << object << "images/a.jpg";
    // 443 is the default port of https, so writing it out changes nothing.
    QTest::newRow("default port written")
        << hosted << "https://firebasestorage.googleapis.com:443" + service << object << "images/a.jpg";
}

// Every spelling of one object resolves to its name; one that may reach another server is
// marked as such, and an object of another store or place is none of this store's.
void StorageTest::addressesResolveToTheObjectTheyReach()
{
    QFETCH(QString, store);
    QFETCH(QString, address);
    QFETCH(int, kind);
    QFETCH(QString, name);
    // Goes into the embedded store from init(), so it must come before the store of the row is
    // configured.
    QVERIFY(!put(Storage::storage()->reference().child("images/a + 1.jpg"), "picture").error);
    // canonicalFilePath() resolves symbolic links and returns an empty string for a folder that
    // does not exist, so the put comes first.
    const QString folder = QFileInfo(Storage::embeddedFolder()).canonicalFilePath();
    QVERIFY(!Storage::configure(store));
    const StoredObjectAddress resolved =
        StoredObjectAddress::resolve(address.replace("STORE", folder.mid(1)), *Storage::storage());
    QCOMPARE(int(resolved.kind), kind);
    QCOMPARE(resolved.name, name);
    // A doubt is stated exactly when the kind is MayBeObject.
    QCOMPARE(resolved.doubt.isEmpty(), kind != int(StoredObjectAddress::Kind::MayBeObject));
}

// No window system is needed; the core application still provides the event loop for the main
// queue.
QTEST_GUILESS_MAIN(StorageTest)
#include "test_storage.moc"
