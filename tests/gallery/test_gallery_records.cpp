/*
 * Checks the gallery's record handling in memory, without a database or a network. The helpers
 * build raw values in the shape the database delivers and wrap them in a DataSnapshot. The list
 * tests then send it through GalleryList in the order records, newestFirst, approved, and compare
 * just the messages that come out. The other tests call the parser, the object naming and the
 * record maker directly, mostly with one table row for each edge case.
 */
#include "gallery/GalleryList.h"
#include "gallery/LiveImageParser.h"
#include "gallery/PhotoObjectName.h"
#include "gallery/PhotoRecord.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// The approve value is a QVariant so that a test can also pass a number where the parser wants
// text. The message doubles as the end of the address.
QVariantMap record(const QString &time, const QVariant &approve, const QString &message)
{
    return {{"time", time}, {"approve", approve}, {"message", message}, {"URL", "https://example.org/" + message}};
}

// Reduces the records to their messages, so a single comparison covers both which records are left
// and their order.
QStringList messages(const QList<LiveImage> &records)
{
    QStringList shown;
    for (const LiveImage &record : records)
        shown << record.message;
    return shown;
}

// QVariantMap sorts by key, so the children arrive in key order however the test lists them. If a
// key is given twice, the later value wins.
DataSnapshot live(const QList<std::pair<QString, QVariant>> &children)
{
    QVariantMap value;
    for (const auto &[key, child] : children)
        value.insert(key, child);
    return DataSnapshot(QStringLiteral("Live"), value);
}
}

// How the gallery reads, orders and filters the photo records, and how a submission names and
// stores them.
class GalleryRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void approveNumber_data();
    void approveNumber();
    void timeMarkersAreRemovedNotApplied_data();
    void timeMarkersAreRemovedNotApplied();
    void recordsNeedFourTexts_data();
    void recordsNeedFourTexts();
    void newestFirstKeepsDatabaseOrderForEqualTimes();
    void unparsedTimesComeLastAndOnlyApprovedAreShown();
    void objectNameForm_data();
    void objectNameForm();
    void onlyFilesDirectlyInThePhotoFolderArePhotos_data();
    void onlyFilesDirectlyInThePhotoFolderArePhotos();
    void randomNumbersStayInRange();
    void storedRecordHasFourTextsAndApproveOff();
};

// Text that is not a whole number from start to end counts as 0, which is also the value for not
// approved.
void GalleryRecordsTest::approveNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("one") << "1" << qint64(1);
    QTest::newRow("two") << "2" << qint64(2);
    QTest::newRow("plus one") << "+1" << qint64(1);
    QTest::newRow("minus one") << "-1" << qint64(-1);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("yes") << "yes" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // The blank is not trimmed, so this text gives 0 although it holds a 1.
    QTest::newRow("blank around") << " 1" << qint64(0);
    QTest::newRow("sign only") << "+" << qint64(0);
    QTest::newRow("decimal point") << "1.0" << qint64(0);
    QTest::newRow("largest") << "9223372036854775807" << qint64(9223372036854775807LL);
    // This is one more than a qint64 can hold. It gives 0 and is not cut down to the largest
    // value, which would count as approved.
    QTest::newRow("too large") << "9223372036854775808" << qint64(0);
}

void GalleryRecordsTest::approveNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(LiveImageParser::approveNumber(text), number);
}

void GalleryRecordsTest::timeMarkersAreRemovedNotApplied_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clock");
    QTest::newRow("plain") << "14.06.2024 09:05" << "14.06.2024 09:05";
    // The marker is dropped without moving the clock: 09:05 PM stays 09:05 and does not become
    // 21:05.
    QTest::newRow("PM stays morning") << "14.06.2024 09:05 PM" << "14.06.2024 09:05";
    QTest::newRow("AM") << "14.06.2024 11:30 AM" << "14.06.2024 11:30";
    QTest::newRow("marker without blank") << "14.06.2024 09:05PM" << "14.06.2024 09:05";
    QTest::newRow("not a time") << "yesterday" << "";
    // Only hours and minutes are accepted. Seconds make the whole text unreadable as a time
    // instead of being cut off.
    QTest::newRow("seconds") << "14.06.2024 09:05:10" << "";
}

void GalleryRecordsTest::timeMarkersAreRemovedNotApplied()
{
    QFETCH(QString, text);
    QFETCH(QString, clock);
    const std::optional<QDateTime> time = LiveImageParser::time(text);
    // A text without a time becomes an empty string here, which is what the rows for refused texts
    // expect.
    QCOMPARE(time ? time->toString("dd.MM.yyyy HH:mm") : QString(), clock);
}

void GalleryRecordsTest::recordsNeedFourTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("kept");
    const QVariantMap good = record("14.06.2024 09:05", "1", "bridge");
    QTest::newRow("complete") << QVariant(good) << true;
    QTest::newRow("not a map") << QVariant("text") << false;
    // Each of the four keys gives two bad records, one without the key and one with a number under
    // it, so the table has 2 + 4 * 2 = 10 rows.
    for (const QString key : {"time", "approve", "message", "URL"}) {
        QVariantMap missing = good;
        missing.remove(key);
        QTest::newRow(qPrintable("no " + key)) << QVariant(missing) << false;
        QVariantMap number = good;
        number.insert(key, qint64(1));
        // For approve this means that the number 1 is refused although the text "1" is accepted.
        QTest::newRow(qPrintable(key + " a number")) << QVariant(number) << false;
    }
}

void GalleryRecordsTest::recordsNeedFourTexts()
{
    QFETCH(QVariant, value);
    QFETCH(bool, kept);
    QCOMPARE(LiveImageParser::parse(value).has_value(), kept);
}

void GalleryRecordsTest::newestFirstKeepsDatabaseOrderForEqualTimes()
{
    // Keys sort in the database's order: a, b, c, d.
    const DataSnapshot snapshot = live({{"a", record("01.06.2024 10:00", "1", "first-same")},
                                        {"b", record("02.06.2024 10:00", "1", "newest")},
                                        {"c", record("01.06.2024 10:00", "1", "second-same")},
                                        {"d", record("01.06.2024 10:00", "1", "third-same")}});
    // Record b is a day later and moves to the front. Records a, c and d share one time and must
    // keep their key order, so the sort has to be stable.
    QCOMPARE(messages(GalleryList::newestFirst(GalleryList::records(snapshot))),
             QStringList({"newest", "first-same", "second-same", "third-same"}));
}

void GalleryRecordsTest::unparsedTimesComeLastAndOnlyApprovedAreShown()
{
    // Record d is not a map and g has a number for approve, so both fail to parse. Of the rest, b
    // with 0 and f with -1 are not approved. That leaves e from June, c from May and a, whose time
    // cannot be read and which therefore comes last. The approve values "2" and "+1" count like
    // "1", since they are above zero.
    const DataSnapshot snapshot = live({{"a", record("not a time", "1", "untimed")},
                                        {"b", record("01.06.2024 10:00", "0", "pending")},
                                        {"c", record("01.05.2024 10:00", "2", "older")},
                                        {"d", "broken"},
                                        {"e", record("01.06.2024 09:00", "+1", "newer")},
                                        {"f", record("01.06.2024 11:00", "-1", "refused")},
                                        {"g", record("01.06.2024 12:00", qint64(1), "numeric")}});
    QCOMPARE(messages(GalleryList::approved(GalleryList::newestFirst(GalleryList::records(snapshot)))),
             QStringList({"newer", "older", "untimed"}));
}

void GalleryRecordsTest::objectNameForm_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("ending");
    QTest::newRow("zero") << 0 << " + 0.jpg";
    QTest::newRow("example") << 48213 << " + 48213.jpg";
    // The largest number that the range check in randomNumbersStayInRange lets through. It is
    // written without separators or padding.
    QTest::newRow("largest") << 1'599'999 << " + 1599999.jpg";
}

void GalleryRecordsTest::objectNameForm()
{
    QFETCH(int, number);
    QFETCH(QString, ending);
    const QString device = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The name has a blank on both sides of the plus sign, so it has to be percent-encoded when it
    // becomes part of an address.
    QCOMPARE(PhotoObjectName::make(device, number), "images/" + device + ending);
}

// A photo is a name made of exactly two parts, the folder "images" and a file name. The other rows
// each break that form in one way.
void GalleryRecordsTest::onlyFilesDirectlyInThePhotoFolderArePhotos_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("isPhoto");
    QTest::newRow("a submitted photo") << "images/6F9619FF-8B86-D011-B42D-00C04FC964FF + 48213.jpg" << true;
    QTest::newRow("any file in the folder") << "images/a.jpg" << true;
    QTest::newRow("in a folder below") << "images/a/b.jpg" << false;
    QTest::newRow("in another folder") << "other/a.jpg" << false;
    QTest::newRow("the folder itself") << "images" << false;
    QTest::newRow("the folder with a slash") << "images/" << false;
    QTest::newRow("the current folder") << "images/." << false;
    // By its form this is also a name directly in the folder, but it stands for the directory
    // above, so it needs a refusal of its own, as "." does.
    QTest::newRow("the parent folder") << "images/.." << false;
    QTest::newRow("an empty part") << "images//a.jpg" << false;
    QTest::newRow("from the root") << "/images/a.jpg" << false;
    // The folder name is compared with its case, even where the file system would treat both
    // spellings as one folder.
    QTest::newRow("another case") << "Images/a.jpg" << false;
}

// Moderation deletes only what this check accepts.
void GalleryRecordsTest::onlyFilesDirectlyInThePhotoFolderArePhotos()
{
    QFETCH(QString, objectName);
    QFETCH(bool, isPhoto);
    QCOMPARE(PhotoObjectName::isInFolder(objectName), isPhoto);
}

// The bounds near the ends are a matter of chance, but a very small one. The lowest 1000 of 1 600
// 000 numbers are 1 in 1600, so 20 000 draws hit them 12.5 times on average and miss them all
// about 4 times in a million runs. The upper margin is twice as wide.
void GalleryRecordsTest::randomNumbersStayInRange()
{
    // Both start outside the range on the far side, so the first draw replaces them both.
    int smallest = PhotoObjectName::RandomNumberCount;
    int largest = -1;
    for (int i = 0; i < 20000; ++i) {
        const int number = PhotoObjectName::drawRandomNumber();
        smallest = std::min(smallest, number);
        largest = std::max(largest, number);
    }
    QVERIFY(smallest >= 0);
    QVERIFY(largest < 1'600'000);
    // 20 000 uniform draws reach close to both ends of the range.
    QVERIFY(smallest < 1000);
    QVERIFY(largest > 1'598'000);
}

void GalleryRecordsTest::storedRecordHasFourTextsAndApproveOff()
{
    // The 59 seconds show that the time is cut to the minute, not rounded up to 21:06.
    const QDateTime moment(QDate(2024, 6, 14), QTime(21, 5, 59));
    const QVariantMap stored = PhotoRecord::make(moment, "  ", QUrl("file:///store/images/a + 1.jpg"));
    // QVariantMap returns its keys sorted, and capitals come before small letters, so URL is
    // first.
    QCOMPARE(stored.keys(), QStringList({"URL", "approve", "message", "time"}));
    QCOMPARE(stored.value("time"), QVariant("14.06.2024 21:05"));
    QCOMPARE(stored.value("approve"), QVariant("0"));
    // A description of blanks is stored as it is, neither trimmed nor replaced.
    QCOMPARE(stored.value("message"), QVariant("  "));
    // The blanks are encoded as %20 while the plus sign stays, so the stored text is a valid
    // address that leads back to the same file name.
    QCOMPARE(stored.value("URL"), QVariant("file:///store/images/a%20+%201.jpg"));
    // Without an address the field is an empty text and not left out, because a record lacking one
    // of the four texts would be refused when it is read.
    QCOMPARE(PhotoRecord::make(moment, "x", std::nullopt).value("URL"), QVariant(""));
}

QTEST_GUILESS_MAIN(GalleryRecordsTest)
#include "test_gallery_records.moc"
