/*
 * Checks three basic services: UserDefaults with its typed values, NotificationCenter and the
 * property list reader. The defaults and property list tests each work on a file in their own
 * TestDataDirectory, so they share no stored state. The notification tests do share the one
 * default center, so they rely on observers leaving it when they are destroyed. Values are written
 * by one object and read back by another wherever the file, not the memory, is being tested.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "support/MessageLog.h"
#include "support/TestDataDirectory.h"

#include <QDir>
#include <QFile>
#include <QTest>

class FoundationTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultsKeepEachValueItsType();
    void defaultsSurviveReopening();
    void corruptDefaultsAreMovedAsideAndStartEmpty();
    void notificationsStopWhenTheObserverIsDestroyed();
    void notificationsFilterBySender();
    void propertyListReadsScalarsAndRefusesOtherShapes_data();
    void propertyListReadsScalarsAndRefusesOtherShapes();
};

void FoundationTest::defaultsKeepEachValueItsType()
{
    TestDataDirectory data;
    UserDefaults defaults(data.dir.filePath(QStringLiteral("d.json")));
    defaults.setInteger(QStringLiteral("speedtextValue"), 7);
    defaults.setString(QStringLiteral("mainType"), QStringLiteral("mapScreen"));
    defaults.setDouble(QStringLiteral("ratio"), 1.0);
    defaults.setBool(QStringLiteral("flag"), false);

    // A number under a key read as text is "not text", and absent is distinct from present.
    QVERIFY(!defaults.string(QStringLiteral("speedtextValue")));
    QVERIFY(defaults.contains(QStringLiteral("speedtextValue")));
    QCOMPARE(defaults.integer(QStringLiteral("speedtextValue")), 7);
    QCOMPARE(defaults.string(QStringLiteral("mainType")), QStringLiteral("mapScreen"));
    // A double with a whole value is still a double: 1.0 must not be readable as the integer 1.
    QVERIFY(!defaults.integer(QStringLiteral("ratio")));
    QCOMPARE(defaults.doubleValue(QStringLiteral("ratio")), 1.0);
    QCOMPARE(defaults.boolean(QStringLiteral("flag")), false);
    QVERIFY(!defaults.contains(QStringLiteral("missing")));
    QVERIFY(!defaults.string(QStringLiteral("missing")));
}

void FoundationTest::defaultsSurviveReopening()
{
    TestDataDirectory data;
    const QString file = data.dir.filePath(QStringLiteral("d.json"));
    {
        // The inner block ends the first store's life before the file is opened again, so what
        // follows can come only from the file.
        UserDefaults defaults(file);
        defaults.setInteger(QStringLiteral("noOfLaunches"), 3);
        defaults.setString(QStringLiteral("recordName"), QStringLiteral("1718352000-Trip"));
        // JSON has a single number type, so 2.0 comes back as a double only if its type is stored
        // with it.
        defaults.setDouble(QStringLiteral("whole"), 2.0);
        // The key was set just before, so its absence after reopening shows that the removal
        // reached the file too.
        defaults.remove(QStringLiteral("recordName"));
    }
    UserDefaults reopened(file);
    QCOMPARE(reopened.integer(QStringLiteral("noOfLaunches")), 3);
    QCOMPARE(reopened.doubleValue(QStringLiteral("whole")), 2.0);
    QVERIFY(!reopened.integer(QStringLiteral("whole")));
    QVERIFY(!reopened.contains(QStringLiteral("recordName")));
}

void FoundationTest::corruptDefaultsAreMovedAsideAndStartEmpty()
{
    TestDataDirectory data;
    const QString file = data.dir.filePath(QStringLiteral("d.json"));
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The text breaks off in the middle of a member name, so no entry can be recovered by parsing
    // it.
    broken.write("{\"childByAutoId\": {\"type\": \"text\", \"val");
    broken.close();

    // The log has to exist before the store is constructed, because opening the file is what
    // reports the damage.
    MessageLog log;
    UserDefaults defaults(file);
    QVERIFY(!defaults.contains(QStringLiteral("childByAutoId")));
    QVERIFY(log.contains(QStringLiteral("moved aside")));
    // The part of the name after "corrupt-" is left open by the pattern. Exactly one match means
    // the damaged file was kept once.
    const QStringList aside = QDir(data.path()).entryList({QStringLiteral("d.json.corrupt-*")});
    QCOMPARE(aside.size(), 1);

    // Moving the file aside must leave a store that can still save, here to a new file under the
    // old name.
    defaults.setString(QStringLiteral("childByAutoId"), QStringLiteral("k"));
    QCOMPARE(UserDefaults(file).string(QStringLiteral("childByAutoId")), QStringLiteral("k"));
}

void FoundationTest::notificationsStopWhenTheObserverIsDestroyed()
{
    auto &center = NotificationCenter::defaultCenter();
    int calls = 0;
    auto *observer = new QObject;
    // The callback holds a reference to the local counter while the center outlives this function,
    // so the registration has to end before the function does. Deleting the observer does that.
    center.addObserver(observer, QStringLiteral("setupSpeed"), [&](const Notification &) { ++calls; });
    center.post(QStringLiteral("setupSpeed"));
    center.post(QStringLiteral("otherName"));
    QCOMPARE(calls, 1);
    delete observer;
    // The same post that raised the counter before must now reach no callback.
    center.post(QStringLiteral("setupSpeed"));
    QCOMPARE(calls, 1);
}

void FoundationTest::notificationsFilterBySender()
{
    auto &center = NotificationCenter::defaultCenter();
    QObject observer, sender, other;
    int anySender = 0;
    int fromSender = 0;
    center.addObserver(&observer, QStringLiteral("n"), [&](const Notification &) { ++anySender; });
    // The last argument limits this callback to posts from that sender, while the registration
    // above takes posts from anyone or from no one.
    center.addObserver(&observer, QStringLiteral("n"), [&](const Notification &) { ++fromSender; }, &sender);
    center.post(QStringLiteral("n"));
    center.post(QStringLiteral("n"), &other);
    // The three posts carry no sender, another sender and the chosen one. The open callback
    // therefore counts 3 and the filtered one counts 1.
    center.post(QStringLiteral("n"), &sender);
    QCOMPARE(anySender, 3);
    QCOMPARE(fromSender, 1);
}

void FoundationTest::propertyListReadsScalarsAndRefusesOtherShapes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("readable");
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // One value of each scalar kind, with the keys A to D that the test looks up again by name.
    QTest::newRow("scalars") << head + "<dict><key>A</key><string>x</string><key>B</key><integer>6</integer>"
                                       "<key>C</key><true/><key>D</key><real>1.5</real></dict></plist>"
                             << true;
    QTest::newRow("array on top") << head + "<array><string>x</string></array></plist>" << false;
    // Well-formed XML, but a dict needs a key before each value, so the whole file is refused
    // rather than read in part.
    QTest::newRow("value without key") << head + "<dict><string>x</string></dict></plist>" << false;
    // The XML is fine here and only the content is wrong: "six" must not turn into 0.
    QTest::newRow("bad integer") << head + "<dict><key>B</key><integer>six</integer></dict></plist>" << false;
    QTest::newRow("truncated") << head + "<dict><key>A</key><string>x" << false;
}

void FoundationTest::propertyListReadsScalarsAndRefusesOtherShapes()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, readable);
    TestDataDirectory data;
    const QString file = data.dir.filePath(QStringLiteral("p.plist"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Writes to a QFile are buffered, so the file has to be closed before the reader opens it.
    out.close();
    const auto values = readPropertyList(file);
    QCOMPARE(values.has_value(), readable);
    // A refused file gives an empty optional, which must not be dereferenced.
    if (readable) {
        QCOMPARE(values->value(QStringLiteral("A")), QVariant(QStringLiteral("x")));
        QCOMPARE(values->value(QStringLiteral("B")), QVariant(qint64(6)));
        QCOMPARE(values->value(QStringLiteral("C")), QVariant(true));
        QCOMPARE(values->value(QStringLiteral("D")), QVariant(1.5));
    }
}

QTEST_GUILESS_MAIN(FoundationTest)
#include "test_foundation.moc"
