#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};
}

class RoutesCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void routesListsTitlesNewestFirst();
    void routeShowsWhatTheDetailShows();
    void badRowsAreRefused_data();
    void badRowsAreRefused();

private:
    Run tachora(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TACHORA_BINARY), QStringList{"--data-dir", m_dir.path()} + arguments);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
    }

    QTemporaryDir m_dir;
};

void RoutesCommandTest::initTestCase()
{
    const Run info = tachora({"info"});
    QCOMPARE(info.status, 0);
    const QString installKey = QJsonDocument::fromJson(info.out).object().value("installKey").toString();
    QVERIFY(!installKey.isEmpty());
    const QByteArray routes = R"({
        "1718352000-Morning": {
            "a": {"Order": 2, "Speed": "31", "Time": "15.06.2024 01:05", "XY": "29.0,41.0", "UnitLabel": "mph"},
            "b": {"Order": 1, "Speed": "0", "Time": "14.06.2024 23:50", "XY": "29.0,41.01", "UnitLabel": "mph"}},
        "1718438400_Evening_x": "plain"})";
    QCOMPARE(tachora({"db", "set", installKey + "/RecordList", QString::fromUtf8(routes)}).status, 0);
}

void RoutesCommandTest::routesListsTitlesNewestFirst()
{
    const Run run = tachora({"routes"});
    QCOMPARE(run.status, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out).array(), QJsonArray({"Evening", "1718352000-Morning"}));
}

void RoutesCommandTest::routeShowsWhatTheDetailShows()
{
    const Run run = tachora({"route", "1"});
    QCOMPARE(run.status, 0);
    const QJsonObject shown = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(shown.value("unit").toString(), QStringLiteral("mph"));
    QCOMPARE(shown.value("min").toString(), QStringLiteral("0"));
    QCOMPARE(shown.value("avg").toString(), QStringLiteral("15"));
    QCOMPARE(shown.value("max").toString(), QStringLiteral("31"));
    QCOMPARE(shown.value("distance").toString(), QStringLiteral("1.11"));
    QCOMPARE(shown.value("time").toString(), QStringLiteral("01:15"));
    QCOMPARE(shown.value("segments").toArray(), QJsonArray({2}));
    const QJsonArray markers = shown.value("markers").toArray();
    QCOMPARE(markers.size(), 2);
    QCOMPARE(markers[0].toObject().value("title").toString(), QStringLiteral("Start"));
    QCOMPARE(markers[0].toObject().value("latitude").toDouble(), 41.01);

    const QJsonObject plain = QJsonDocument::fromJson(tachora({"route", "0"}).out).object();
    QCOMPARE(plain.value("unit").toString(), QStringLiteral("km/h"));
    QVERIFY(plain.value("markers").toArray().isEmpty());
}

void RoutesCommandTest::badRowsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("past the end") << QStringList{"route", "2"};
    QTest::newRow("negative") << QStringList{"route", "-1"};
    QTest::newRow("not a number") << QStringList{"route", "first"};
    QTest::newRow("missing") << QStringList{"route"};
}

void RoutesCommandTest::badRowsAreRefused()
{
    QFETCH(QStringList, arguments);
    const Run run = tachora(arguments);
    QVERIFY(run.status != 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("row"));
}

QTEST_GUILESS_MAIN(RoutesCommandTest)
#include "tst_routes_command.moc"
