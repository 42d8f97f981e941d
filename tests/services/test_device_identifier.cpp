/*
 * Damages the stored device identifier in three ways and checks how
 * UIDevice::identifierForVendor() recovers. The bytes must be in platform-device.json before the
 * first call, because that call finds the damage, logs it, moves the file aside and makes a new
 * identifier.
 */
#include "platform/services/UIDevice.h"
#include "support/MessageLog.h"
#include "support/TestDataDirectory.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

// The device identifier is made once per installation; a damaged file holding it is replaced
// with a word and kept aside, never silently.
class DeviceIdentifierTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedFileIsSetAsideAndSaid_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not json");
        QTest::newRow("empty") << QByteArray();
        // Valid JSON can be damaged too: "1234" is not a UUID, so the value has to be checked as
        // well as the syntax.
        QTest::newRow("no identifier") << QByteArray(R"({"identifierForVendor": "1234"})");
    }
    void damagedFileIsSetAsideAndSaid()
    {
        QFETCH(QByteArray, damaged);
        TestDataDirectory data;
        const QString file = QDir(data.path()).filePath(QStringLiteral("platform-device.json"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(damaged);
        written.close();

        MessageLog log;
        const std::optional<QString> made = UIDevice::identifierForVendor();
        // 36 characters are 32 hex digits and 4 hyphens, so a UUID in braces, 38 long, would fail.
        QVERIFY(made && made->size() == 36 && !QUuid::fromString(*made).isNull());
        QVERIFY2(log.contains(file + QStringLiteral(" is damaged; moved aside to ")),
                 qPrintable(log.lines.join(u'\n')));
        // A second call must return the same identifier and, by the count below, set no further
        // file aside.
        QCOMPARE(UIDevice::identifierForVendor(), made);
        const QStringList aside = QDir(data.path()).entryList({QStringLiteral("platform-device.json.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(data.path()).filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
    }
};

QTEST_GUILESS_MAIN(DeviceIdentifierTest)
#include "test_device_identifier.moc"
