// Which tile service the map draws from: --tiles, else the one kept in the defaults, else
// OpenStreetMap's; and the credit shown for it.
#include "platform/foundation/UserDefaults.h"
#include "platform/map/TileSourceSetting.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// The {s} is filled with a subdomain letter, so this service has several hosts; kOther has a
// single one with a port.
const QString kKept = QStringLiteral("https://{s}.tiles.example.org/{z}/{x}/{y}.png");
const QString kOther = QStringLiteral("http://127.0.0.1:8080/{z}/{x}/{y}.png");
}

class TileSourceSettingTest : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheServiceAndItsCredit_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("keptTemplate");
        QTest::addColumn<QString>("keptAttribution");
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<QString>("attribution");
        QTest::addColumn<bool>("warned");
        // Expected values come from the layer itself, so the rows stay right if its address or
        // credit changes.
        const TileLayer osm = TileSource::openStreetMapLayer();
        QTest::newRow("nothing chosen") << "" << "" << "" << osm.urlTemplate << osm.attribution << false;
        QTest::newRow("kept with its credit") << "" << kKept << "© Example" << kKept << "© Example" << false;
        // A credit is made up from the host, with "a" in place of {s}.
        QTest::newRow("kept without a credit") << "" << kKept << "" << kKept << "Map tiles: a.tiles.example.org" << false;
        QTest::newRow("kept none") << "" << "none" << "" << "" << "" << false;
        // The kept credit belongs to the kept service and must not be shown for another one. The
        // made-up credit leaves out the port.
        QTest::newRow("option over the kept one") << kOther << kKept << "© Example" << kOther << "Map tiles: 127.0.0.1"
                                                  << false;
        // The same template given as the option is still the kept service, so its credit applies.
        QTest::newRow("option names the kept one") << kKept << kKept << "© Example" << kKept << "© Example" << false;
        QTest::newRow("option none") << "none" << kKept << "© Example" << "" << "" << false;
        QTest::newRow("option names OpenStreetMap") << osm.urlTemplate << "" << "" << osm.urlTemplate << osm.attribution
                                                    << false;
        // An ftp address is refused: the map falls back to OpenStreetMap with its own credit, and
        // the caller gets a warning.
        QTest::newRow("kept one is bad") << "" << "ftp://tiles.example.org/{z}/{x}/{y}" << "© Example" << osm.urlTemplate
                                         << osm.attribution << true;
    }

    void choosesTheServiceAndItsCredit()
    {
        QFETCH(QString, option);
        QFETCH(QString, keptTemplate);
        QFETCH(QString, keptAttribution);
        QFETCH(QString, urlTemplate);
        QFETCH(QString, attribution);
        QFETCH(bool, warned);
        // A new folder for each row, so nothing kept by one row or by the user reaches the next.
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
        // The key is written only for rows that have a value, so the others test a setting that is
        // absent.
        if (!keptTemplate.isEmpty())
            defaults.setString(QLatin1String(TileSourceSetting::kTemplateKey), keptTemplate);
        if (!keptAttribution.isEmpty())
            defaults.setString(QLatin1String(TileSourceSetting::kAttributionKey), keptAttribution);

        QString warning;
        const TileLayer layer = TileSourceSetting::chosen(option, defaults, &warning);
        QCOMPARE(layer.urlTemplate, urlTemplate);
        QCOMPARE(layer.attribution, attribution);
        QCOMPARE(!warning.isEmpty(), warned);
    }

    void spreadsTilesOverTheSubdomains()
    {
        const TileLayer layer{kKept, QString(), 19};
        // The tile reads zoom, x, y. Only x changes: x + y is 3, 4 and 5, which leaves 0, 1 and 2
        // after division by 3, in step with the hosts a, b and c.
        QCOMPARE(layer.urlForTile({layer.id(), 3, 1, 2}).toString(), "https://a.tiles.example.org/3/1/2.png");
        QCOMPARE(layer.urlForTile({layer.id(), 3, 2, 2}).toString(), "https://b.tiles.example.org/3/2/2.png");
        QCOMPARE(layer.urlForTile({layer.id(), 3, 3, 2}).toString(), "https://c.tiles.example.org/3/3/2.png");
    }
};

QTEST_GUILESS_MAIN(TileSourceSettingTest)
#include "test_tile_source_setting.moc"
