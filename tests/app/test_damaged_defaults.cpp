#include "support/TachoraRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString installKeyOf(const QString &dataDir)
{
    return QJsonDocument::fromJson(runTachora(dataDir, {"info"}).out).object().value("installKey").toString();
}

// In the `damaged` column: the defaults file is not damaged but gone.
const QByteArray kRemoved = QByteArrayLiteral("(removed)");

// Puts `contents` in place of the file at `path`, or removes it.
void damage(const QString &path, const QByteArray &contents)
{
    if (contents == kRemoved) {
        QVERIFY(QFile::remove(path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}
}

// Whatever damage the defaults file takes, the install key (and with it every route) stays.
class DamagedDefaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void installKeyAndRoutesSurvive_data();
    void installKeyAndRoutesSurvive();
};

void DamagedDefaultsTest::installKeyAndRoutesSurvive_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<bool>("withPreviousCopy");
    const QList<std::pair<const char *, QByteArray>> kinds{
        {"garbage", QByteArray("\x7f\x01 not json at all")},
        {"empty", QByteArray()},
        {"truncated", QByteArray(R"({"childByAutoId": {"type": "text", "val)")},
        {"array", QByteArray("[]")},
        {"null", QByteArray("null")},
        {"wrongly typed key", QByteArray(R"({"childByAutoId": {"type": "integer", "value": 7},)"
                                         R"( "speedtextValue": {"type": "text", "value": "mph"}})")},
    };
    for (const auto &[name, contents] : kinds) {
        QTest::addRow("%s, from the previous copy", name) << contents << true;
        QTest::addRow("%s, from the database", name) << contents << false;
    }
    // The file and its copy removed leave no trace of damage: only the database tells.
    QTest::addRow("removed with its copy, from the database") << kRemoved << false;
}

void DamagedDefaultsTest::installKeyAndRoutesSurvive()
{
    QFETCH(QByteArray, damaged);
    QFETCH(bool, withPreviousCopy);
    QTemporaryDir dir;
    const QString key = installKeyOf(dir.path());
    QVERIFY(!key.isEmpty());
    const QString route = QStringLiteral(R"({"1718352000-Trip": {"p": {"Order": 1, "Speed": "30", )"
                                         R"("Time": "14.06.2024 08:00", "XY": "29.0,41.0", "UnitLabel": "km/h"}}})");
    QCOMPARE(runTachora(dir.path(), {"db", "set", key + "/RecordList", route}).status, 0);

    // A screen command saves the defaults more than once (the first-run screens passed, the unit),
    // so the previous copy is there.
    QCOMPARE(runTachora(dir.path(), {"settings", "mph"}).status, 0);
    const QString defaults = dir.filePath(QStringLiteral("defaults.json"));
    const QString copy = defaults + QStringLiteral(".previous");
    QVERIFY(QFile::exists(copy));
    if (!withPreviousCopy)
        QVERIFY(QFile::remove(copy));
    damage(defaults, damaged);

    const TachoraRun info = runTachora(dir.path(), {"info"});
    QCOMPARE(QJsonDocument::fromJson(info.out).object().value("installKey").toString(), key);
    QVERIFY2(info.err.contains("recovered"), info.err.constData());
    QCOMPARE(installKeyOf(dir.path()), key);
    const TachoraRun routes = runTachora(dir.path(), {"routes"});
    QCOMPARE(routes.status, 0);
    QCOMPARE(QJsonDocument::fromJson(routes.out).array(), QJsonArray({"1718352000-Trip"}));
    if (damaged.contains("speedtextValue")) {
        QFile kept(defaults);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().contains("mph"));
    }
}

QTEST_GUILESS_MAIN(DamagedDefaultsTest)
#include "test_damaged_defaults.moc"
