/*
 * Rejects photos through PhotoModeration on an embedded database and checks that the picture is
 * kept when another record shows it or may show it. init() sets up a new data directory with one
 * stored picture for each row; the tests then write records, reject one of them and read the
 * reason from the returned variant. One test varies how the second record spells the address, the
 * other writes that record while the rejection is running. Addresses carry the marks STORE and
 * PORT, which are replaced at run time before the records are written.
 */
#include "gallery/PhotoModeration.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/storage/Storage.h"
#include "screenkit/StoredNames.h"
#include "support/TestDataDirectory.h"
#include "support/UnusedPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
using Outcome = std::variant<PhotoModeration::Rejection, QString>;

// Asks for the database on each call and keeps no reference, since init() configures it anew for
// every row.
DatabaseReference live()
{
    return Database::database()->reference().child(DatabaseNames::Gallery);
}

// Returns true once the write has been answered, with or without an error, and false when no
// answer came in time. The key also serves as the record's message.
bool putRecord(const QString &key, const QString &address, const QString &approve)
{
    bool done = false;
    live().child(key).setValue(
        QVariantMap{{"time", "01.01.2024 10:00"}, {"approve", approve}, {"message", key}, {"URL", address}},
        [&](std::optional<DatabaseError>) { done = true; });
    return runMainQueueUntil([&] { return done; });
}

std::optional<Outcome> reject(const QString &key)
{
    std::optional<Outcome> outcome;
    // The PhotoModeration object is a temporary that ends with this statement, while the result
    // may come later, so a running rejection must not depend on it.
    PhotoModeration(Database::database(), Storage::storage())
        .reject(key, [&](std::variant<PhotoModeration::Rejection, QString> result) { outcome = result; });
    // The result of the wait is not looked at here: a timeout leaves the optional empty, and the
    // callers check for that.
    runMainQueueUntil([&] { return outcome.has_value(); }, 10000);
    return outcome;
}

// The failure an outcome holds, for a test's message.
QByteArray failureOf(const Outcome &outcome)
{
    // get_if gives null when the variant holds a Rejection, which is reported as "none".
    const QString *failure = std::get_if<QString>(&outcome);
    return failure ? failure->toUtf8() : QByteArray("none");
}

// "file:///STORE/..." with the embedded store's folder put in.
QString inStore(QString address)
{
    return address.replace("/STORE", QFileInfo(Storage::embeddedFolder()).canonicalFilePath());
}
}

// Rejecting a photo deletes its picture only when no other record shows it, however that
// record spells the picture's address, including a record that arrives while the rejection runs.
class PhotoModerationTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_data = std::make_unique<TestDataDirectory>();
        // The negation reads configure()'s result as an error that is empty on success.
        QVERIFY(!Database::configure("embedded"));
        QVERIFY(!Storage::configure("embedded"));
        QVERIFY(QDir().mkpath(QDir(Storage::embeddedFolder()).filePath("images")));
        // The name holds blanks and a plus sign, the characters that the rows below encode in
        // different ways. The content need not be a real picture, as the tests look at whether the
        // file exists.
        QFile picture(QDir(Storage::embeddedFolder()).filePath("images/a + 1.jpg"));
        QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write("picture") > 0);
    }

    void pictureAnotherRecordShowsIsKept_data();
    void pictureAnotherRecordShowsIsKept();
    void recordArrivingDuringTheRejectionKeepsThePicture();

private:
    bool pictureIsStored() const
    {
        return QFileInfo::exists(QDir(Storage::embeddedFolder()).filePath("images/a + 1.jpg"));
    }

    std::unique_ptr<TestDataDirectory> m_data;
};

// The reason tells two cases apart: "shows it too" when both addresses are found to name one
// picture, and "may show it too" when the other host leaves that open. The picture is kept in
// both.
void PhotoModerationTest::pictureAnotherRecordShowsIsKept_data()
{
    QTest::addColumn<QString>("store"); // PORT: a loopback port nothing listens on
    QTest::addColumn<QString>("spam");
    QTest::addColumn<QString>("shown"); // the approved record's address
    QTest::addColumn<QString>("reason");
    // Decodes to "a + 1.jpg", the file init() writes: %20 is a blank, and a plus sign in a path
    // stands for itself.
    const QString file = "file:///STORE/images/a%20+%201.jpg";
    QTest::newRow("file on localhost") << "embedded" << file << "file://localhost/STORE/images/a%20+%201.jpg"
                                       << "shows it too";
    // The folder "sub" does not exist, so the ".." has to be worked out on the path's text;
    // resolving the path on disk would fail.
    QTest::newRow("through a missing folder") << "embedded" << file << "file:///STORE/images/sub/../a%20+%201.jpg"
                                              << "shows it too";
    QTest::newRow("'+' encoded") << "embedded" << file << "file:///STORE/images/a%20%2B%201.jpg"
                                 << "shows it too";
    QTest::newRow("file on another host") << "embedded" << file << "file://otherhost/STORE/images/a%20+%201.jpg"
                                          << "may show it too";
    // %2F is the slash within the object's name. The rows append the tokens 1 and 2, so two
    // addresses of one object differ in their token and still have to match.
    const QString object = ":PORT/v0/b/bucket/o/images%2Fa%20%2B%201.jpg?alt=media&token=";
    QTest::newRow("localhost for 127.0.0.1") << "http://127.0.0.1:PORT/bucket"
                                             << "http://127.0.0.1" + object + "1"
                                             << "http://localhost" + object + "2"
                                             << "shows it too";
    // Port 80 is the default of http, so the store's "localhost:80" and an address without a port
    // agree. %61 is the letter a, which makes both object names "images/a.jpg".
    QTest::newRow("::1, default port") << "http://localhost:80/bucket"
                                       << "http://localhost/v0/b/bucket/o/images%2Fa.jpg"
                                       << "http://[::1]/v0/b/bucket/o/images%2F%61.jpg"
                                       << "shows it too";
    QTest::newRow("another host name") << "http://127.0.0.1:PORT/bucket"
                                       << "http://127.0.0.1" + object + "1"
                                       << "http://tachora-test.invalid" + object + "2"
                                       << "may show it too";
}

void PhotoModerationTest::pictureAnotherRecordShowsIsKept()
{
    QFETCH(QString, store);
    QFETCH(QString, spam);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    // Picked once, because the store and both addresses must carry the same port to match.
    const QString port = QString::number(unusedPort());
    // Replaces the store that init() configured, which gives the rows with an http address a store
    // of that kind.
    QVERIFY(!Storage::configure(QString(store).replace("PORT", port)));
    QVERIFY(putRecord("victim", inStore(shown.replace("PORT", port)), "1"));
    QVERIFY(putRecord("spam", inStore(spam.replace("PORT", port)), "0"));

    const std::optional<Outcome> outcome = reject("spam");
    QVERIFY(outcome);
    const auto *rejection = std::get_if<PhotoModeration::Rejection>(&*outcome);
    QVERIFY2(rejection, failureOf(*outcome).constData());
    QVERIFY(!rejection->pictureDeleted);
    // The reason names the other record by its key in quotes, for example "victim" shows it too.
    QVERIFY2(rejection->pictureKeptBecause.contains("\"victim\" " + reason), qPrintable(rejection->pictureKeptBecause));
    QVERIFY(pictureIsStored());
}

// A record that names the picture after the first reading of the records, while the rejected
// record is being removed, is found by the reading right before the delete.
void PhotoModerationTest::recordArrivingDuringTheRejectionKeepsThePicture()
{
    const QString address = inStore("file:///STORE/images/a%20+%201.jpg");
    QVERIFY(putRecord("spam", address, "0"));
    bool sawSpam = false;
    bool lateWritten = false;
    const auto handle = live().observe(DataEventType::Value, [&](const DataSnapshot &records) {
        const bool hasSpam = records.childSnapshot("spam").exists();
        // The rejected record was there and is now gone, which is the moment between the two
        // readings. lateWritten is set before the write, because that write changes the observed
        // records and can call this observer again.
        if (sawSpam && !hasSpam && !lateWritten) {
            lateWritten = true;
            live().child("late").setValue(
                QVariantMap{{"time", "01.01.2024 10:01"}, {"approve", "1"}, {"message", "late"}, {"URL", address}});
        }
        sawSpam = sawSpam || hasSpam;
    });

    const std::optional<Outcome> outcome = reject("spam");
    // Removed before the checks, since a failing QVERIFY returns at once and the observer refers
    // to local variables.
    live().removeObserver(handle);
    // Checked first, so that a failure tells a record that was not written in time from one that
    // the rejection missed.
    QVERIFY(lateWritten);
    QVERIFY(outcome);
    const auto *rejection = std::get_if<PhotoModeration::Rejection>(&*outcome);
    QVERIFY2(rejection, failureOf(*outcome).constData());
    QVERIFY2(rejection->pictureKeptBecause.contains("\"late\" shows it too"),
             qPrintable(rejection->pictureKeptBecause));
    QVERIFY(pictureIsStored());
}

QTEST_GUILESS_MAIN(PhotoModerationTest)
#include "test_photo_moderation.moc"
