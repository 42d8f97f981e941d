/*
 * Checks how UserDefaults treats its JSON file on disk: what stays after a failed save, which copy
 * a save leaves behind, when a save is skipped and how a badly shaped entry reads. The tests work
 * on a file path in a temporary place and look at the result from two sides, through the raw JSON
 * and through a second UserDefaults opened on the same path. The second store matters because the
 * first could answer from memory. A MessageLog is set up just before the step whose messages a
 * test wants to see.
 */
#include "platform/foundation/UserDefaults.h"
#include "support/MessageLog.h"
#include "support/SmallFilesystem.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads the file without UserDefaults, so a check sees what is really stored. A file that cannot
// be opened or holds no JSON object gives an empty object, so a check that a key is missing proves
// something only next to one that finds another key.
QJsonObject fileObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
}

class DurableDefaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteOnAFullDiskKeepsTheLastGoodFile();
    void eachSaveKeepsTheFileItReplacesAsCopy();
    void aSetThatChangesNothingWritesNothing();
    void wronglyShapedEntryReadsAsAbsentForItsKeyOnly_data();
    void wronglyShapedEntryReadsAsAbsentForItsKeyOnly();
};

void DurableDefaultsTest::failedWriteOnAFullDiskKeepsTheLastGoodFile()
{
    SmallFilesystem disk;
    if (!disk.mounted)
        QSKIP("this machine does not allow mounting a small tmpfs");
    const QString file = disk.dir.filePath(QStringLiteral("defaults.json"));
    UserDefaults defaults(file);
    defaults.setString(QStringLiteral("childByAutoId"), QStringLiteral("-Nkey"));
    // The good entry has to be saved before the disk is filled, or there would be no last good
    // file to keep.
    disk.fill();

    MessageLog log;
    // 65536 characters are far more than could slip into a little space left over on the disk.
    defaults.setString(QStringLiteral("big"), QString(64 * 1024, u'x'));
    defaults.setInteger(QStringLiteral("noOfLaunches"), 3);
    QVERIFY(log.contains(QStringLiteral("the change is not saved")));

    const QJsonObject onDisk = fileObject(file);
    QCOMPARE(onDisk.value("childByAutoId").toObject().value("value").toString(), QStringLiteral("-Nkey"));
    QVERIFY(!onDisk.contains("big"));
    // A fresh store has only the file to read from, so this shows that the file still loads as a
    // whole.
    QCOMPARE(UserDefaults(file).string(QStringLiteral("childByAutoId")), QStringLiteral("-Nkey"));
    QVERIFY(!QFile::exists(file + QStringLiteral(".new")));
}

void DurableDefaultsTest::eachSaveKeepsTheFileItReplacesAsCopy()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("defaults.json"));
    UserDefaults defaults(file);
    defaults.setString(QStringLiteral("childByAutoId"), QStringLiteral("-Nkey"));
    defaults.setString(QStringLiteral("speedtextValue"), QStringLiteral("mph"));
    // The first save had no file to replace. The second replaced a file holding childByAutoId
    // alone, so the copy knows that key and not speedtextValue.
    QCOMPARE(defaults.previousString(QStringLiteral("childByAutoId")), QStringLiteral("-Nkey"));
    QVERIFY(!defaults.previousString(QStringLiteral("speedtextValue")));

    // Damage in place: the copy is a file of its own and stays good.
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text stops inside the first key, so the file as a whole no longer parses.
    damaged.write("{\"child");
    damaged.close();
    UserDefaults reopened(file);
    QVERIFY(reopened.isDamaged(QStringLiteral("childByAutoId")));
    QCOMPARE(reopened.previousString(QStringLiteral("childByAutoId")), QStringLiteral("-Nkey"));
    // The damaged file is not taken as the next previous copy.
    reopened.setString(QStringLiteral("other"), QStringLiteral("x"));
    // Had the damaged file become the copy, the lookup would find no value here.
    QCOMPARE(reopened.previousString(QStringLiteral("childByAutoId")), QStringLiteral("-Nkey"));
}

// Every save replaces the file and syncs the disk; the copy it leaves shows whether one ran.
void DurableDefaultsTest::aSetThatChangesNothingWritesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("defaults.json"));
    UserDefaults defaults(file);
    defaults.setString(QStringLiteral("speedtextValue"), QStringLiteral("mph"));
    defaults.setString(QStringLiteral("childByAutoId"), QStringLiteral("-Nkey"));
    // The copy comes from the second save and holds the file as it was before, with speedtextValue
    // alone.
    QVERIFY(!defaults.previousString(QStringLiteral("childByAutoId")));
    defaults.setString(QStringLiteral("childByAutoId"), QStringLiteral("-Nkey"));
    // If the repeated set had saved, the copy would now be the file with childByAutoId in it, and
    // this lookup would find the key.
    QVERIFY(!defaults.previousString(QStringLiteral("childByAutoId")));
    // The same text as another type is a change.
    defaults.setInteger(QStringLiteral("noOfLaunches"), 3);
    defaults.setString(QStringLiteral("noOfLaunches"), QStringLiteral("3"));
    // A store that compared the values as text would skip the second set, and the file would still
    // hold the integer 3, which does not read as text.
    QCOMPARE(UserDefaults(file).string(QStringLiteral("noOfLaunches")), QStringLiteral("3"));
}

void DurableDefaultsTest::wronglyShapedEntryReadsAsAbsentForItsKeyOnly_data()
{
    // The column is raw JSON that the test puts in as the value of childByAutoId. The row "plain
    // value", for example, gives a file starting with {"childByAutoId": "-Nkey".
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("number as text key") << QByteArray(R"({"type": "text", "value": 5})");
    QTest::newRow("unknown type") << QByteArray(R"({"type": "blob", "value": "-Nkey"})");
    QTest::newRow("plain value") << QByteArray(R"("-Nkey")");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("array") << QByteArray(R"(["-Nkey"])");
}

void DurableDefaultsTest::wronglyShapedEntryReadsAsAbsentForItsKeyOnly()
{
    QFETCH(QByteArray, entry);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("defaults.json"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::WriteOnly));
    // The file is valid JSON in each row, and two well-formed entries stand beside the bad one to
    // show that the damage stays with its own key.
    written.write(R"({"childByAutoId": )" + entry
                  + R"(, "speedtextValue": {"type": "text", "value": "mph"}, "noOfLaunches": {"type": "integer", "value": 2}})");
    written.close();

    MessageLog log;
    UserDefaults defaults(file);
    QVERIFY(!defaults.contains(QStringLiteral("childByAutoId")));
    // The key reads as absent, and isDamaged is what tells it from a key that was not stored.
    QVERIFY(defaults.isDamaged(QStringLiteral("childByAutoId")));
    QVERIFY(!defaults.isDamaged(QStringLiteral("speedtextValue")));
    QCOMPARE(defaults.string(QStringLiteral("speedtextValue")), QStringLiteral("mph"));
    QCOMPARE(defaults.integer(QStringLiteral("noOfLaunches")), 2);
    QVERIFY(log.contains(QStringLiteral("childByAutoId")));
}

QTEST_GUILESS_MAIN(DurableDefaultsTest)
#include "test_durable_defaults.moc"
