/*
 * Launches the app once, switches the shared location service between sources and reads the labels
 * of the map screen. A source set on the service reaches the screen by itself; the tests then
 * check the texts at once, or wait until the service reports that the source has finished.
 * Service, language and screen are shared by all the tests, so each must leave them as the next
 * expects.
 */
#include "app/cli/MapReadout.h"
#include "platform/foundation/Bundle.h"
#include "platform/location/LocationService.h"
#include "platform/location/sources/FixSourceFactory.h"
#include "platform/location/sources/SystemSource.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "speedometer/MapViewController.h"
#include "support/LaunchedApp.h"
#include "support/UnusedPort.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// LOCATION_FIXTURES is a string literal supplied by the build, joined with "/" at compile time.
const QString kFixtures = QStringLiteral(LOCATION_FIXTURES "/");

std::unique_ptr<FixSource> make(const QString &name)
{
    // A failed make is only logged here; the null source it returns then shows up in the caller's
    // label checks.
    FixSourceFactory::Result made = FixSourceFactory::make(name, 0);
    if (!made.source)
        qWarning("%s", qPrintable(made.error));
    return std::move(made.source);
}

bool waitForTheSourceToFinish()
{
    // The spy records only signals emitted after it is built, so call this straight after
    // setSource(), before the event loop has run. The limit lies 2 s beyond the system source's
    // own first-fix timeout, which leaves a source that gives up at that timeout room to report
    // it.
    QSignalSpy finished(&LocationService::shared(), &LocationService::sourceFinished);
    return finished.wait(SystemSource::kFirstFixTimeoutMs + 2000);
}
}

// What the map screen says about where its fixes come from: a demo or a replay is labelled as
// one, and a source that has not delivered yet, has stopped or was not found says so.
class SourceStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_app.launch()); }

    void cleanup()
    {
        // Drops the source so that it cannot deliver into the next test, and goes back to English,
        // which the tests with fixed English texts rely on.
        LocationService::shared().setSource(nullptr);
        Bundle::main().setLanguage(QStringLiteral("en"));
    }

    void fixesThatAreNotTheUsersOwnAreLabelled_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("demo") << "demo"
                              << "en"
                              << "Demo drive";
        QTest::newRow("demo in Turkish") << "demo"
                                         << "tr"
                                         << "Demo sürüş";
        QTest::newRow("NMEA replay") << "nmea:" + kFixtures + "speeds.nmea"
                                     << "en"
                                     << "Replay: speeds.nmea";
        QTest::newRow("GPX replay in Turkish") << "gpx:" + kFixtures + "track.gpx"
                                               << "tr"
                                               << "Tekrar oynatma: track.gpx";
        // The port is picked as unused, so the source stays without a fix; the empty label means
        // that the label must be hidden.
        QTest::newRow("gpsd is the user's own") << QStringLiteral("gpsd:127.0.0.1:%1").arg(unusedPort()) << "en"
                                                << "";
    }

    void fixesThatAreNotTheUsersOwnAreLabelled()
    {
        QFETCH(QString, source);
        QFETCH(QString, language);
        QFETCH(QString, label);
        // The language is switched before the source is set, so that the label is made in the
        // language of the row.
        Bundle::main().setLanguage(language);
        MapViewController *map = m_app.map;
        LocationService::shared().setSource(make(source));
        QCOMPARE(map->sourceLabel->isHidden(), label.isEmpty());
        QCOMPARE(map->sourceLabel->text(), label);
        // Until the first fix the screen says it is searching.
        QCOMPARE(map->sourceStatusLabel->isHidden(), false);
        // Looked up in the current language, so one check serves the English and Turkish rows; the
        // source label is compared with literal text instead.
        QCOMPARE(map->sourceStatusLabel->text(),
                 Bundle::main().localizedString(QStringLiteral("Searching for a position…")));
        // In the speed-only mode as on the map: the label sits on the speed panel.
        map->fullScreenButton->touchUpInside();
        QVERIFY(!map->speedNewView->isHidden());
        QCOMPARE(map->sourceLabel->isHidden(), label.isEmpty());
        // Leaves the speed-only mode again, since the next row uses the same screen.
        map->fullScreenButton1->touchUpInside();
    }

    void anEndedReplayKeepsItsLastFigureGreyed()
    {
        MapViewController *map = m_app.map;
        LocationService::shared().setSource(make("nmea:" + kFixtures + "speeds.nmea"));
        QVERIFY(waitForTheSourceToFinish());
        QCOMPARE(map->speedNewlabelValue->text(), QStringLiteral("10"));
        QCOMPARE(map->speedNewlabelValue->textColor(), Bundle::main().color(QStringLiteral("staleReadingColor")));
        // The command-line readout must agree with the screen: it still gives the last speed, with
        // the status saying that the source has ended.
        const QJsonObject readout = mapReadout(map);
        QCOMPARE(readout.value(QStringLiteral("source")).toString(), QStringLiteral("Replay: speeds.nmea"));
        QCOMPARE(readout.value(QStringLiteral("sourceStatus")).toString(),
                 QStringLiteral("The position source has ended."));
        QCOMPARE(readout.value(QStringLiteral("speed")).toString(), QStringLiteral("10"));
    }

    void aMissingSystemSourceSaysWhatWasTriedAndHowToStartOne()
    {
        MapViewController *map = m_app.map;
        // Gives the screen a figure to keep before the source fails: 20 m/s is 72 km/h, the value
        // expected at the end.
        LocationService::shared().deliver(CLLocation({47.07, 15.43}, 5, 0, 20, QDateTime::currentDateTimeUtc()));
        LocationService::shared().setSource(SystemSource::create({QStringLiteral("no-such-plugin"), {}}));
        // A source that fails is reported through the same signal as a replay that runs out.
        QVERIFY(waitForTheSourceToFinish());
        // The system source counts as the user's own, so it gets no label even when it fails.
        QVERIFY(map->sourceLabel->isHidden());
        const QString said = map->sourceStatusLabel->text();
        // Only the start and a later passage of the message are checked, so the wording between
        // them may change.
        QVERIFY2(said.startsWith(QStringLiteral("The position source failed: no position service is available")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("(tried system). Start gpsd or GeoClue")), qPrintable(said));
        QCOMPARE(map->speedNewlabelValue->text(), QStringLiteral("72"));
        QCOMPARE(map->speedNewlabelValue->textColor(), Bundle::main().color(QStringLiteral("staleReadingColor")));
    }

private:
    // Lives as long as the test object, which keeps the map pointer the tests take from it valid.
    LaunchedApp m_app;
};

QTEST_MAIN(SourceStatusTest)
#include "test_source_status.moc"
