/*
 * Checks the packed images, colours and string tables partly by reading the resources directly and
 * partly through the Bundle lookups. Images are tested twice: once file by file, by drawing each
 * into a small canvas and counting the touched pixels, and once by name, by asking the bundle for
 * a URL. The JSON tables for colours and texts both pass through readTable(), whose empty result
 * stands for any failure. The tests depend neither on each other nor on their order.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataSearchPath.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// The package's image, colour and string assets: present under the names the screens use,
// readable by the renderers, and complete in both languages.
class TestPackagedResources : public QObject
{
    Q_OBJECT

private:
    static QJsonObject readTable(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Malformed JSON ends up as an empty object, the same as a file that cannot be opened, so
        // callers cannot tell the two apart.
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    // Qt's SVG renderer knows only SVG Tiny; an icon using anything else draws nothing.
    void everyImageRendersWithQtSvg_data()
    {
        QTest::addColumn<QString>("file");
        // No name filter is set, so a file of another type also becomes a row and then fails on
        // its suffix instead of being passed over.
        const QStringList files = QDir(QStringLiteral(":/images")).entryList();
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void everyImageRendersWithQtSvg()
    {
        QFETCH(QString, file);
        QVERIFY2(file.endsWith(QStringLiteral(".svg")), "image assets are SVG files");
        QSvgRenderer renderer(QStringLiteral(":/images/") + file);
        // Validity means only that the file was parsed; whether anything is drawn shows in the
        // pixel count below.
        QVERIFY(renderer.isValid());
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency means that any pixel with alpha above zero was put there
        // by the renderer.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Given no target rectangle, the renderer scales the picture to the whole canvas, so icons
        // of any nominal size are measured on the same 48 by 48 pixels.
        renderer.render(&painter);
        // Painting is finished before the pixels are read back.
        painter.end();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            // The comparison adds 1 or 0, so this counts pixels and does not sum their alpha.
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        }
        // At least 21 of the 2304 pixels must be touched, a little under one percent, which leaves
        // room for thin line icons but not for a stray dot.
        QVERIFY2(painted > 20, qPrintable(QStringLiteral("only %1 pixels drawn").arg(painted)));
    }

    void screensFindTheirImages_data()
    {
        QTest::addColumn<QString>("name");
        // Names are listed without a suffix, since the lookup works by bare name. An image that a
        // screen asks for by a new name needs an entry here to be covered.
        const QStringList names = {
            QStringLiteral("AppIcon"), QStringLiteral("ic_app_menu"), QStringLiteral("ic_backArrow"),
            QStringLiteral("ic_feedback"), QStringLiteral("ic_full"), QStringLiteral("ic_gpsFull"),
            QStringLiteral("ic_gpsLow"), QStringLiteral("ic_gps_middle"), QStringLiteral("ic_locMarker"),
            QStringLiteral("ic_min"), QStringLiteral("ic_newStart"), QStringLiteral("ic_newStop"),
            QStringLiteral("ic_onb1"), QStringLiteral("ic_onb2"), QStringLiteral("ic_onb3"),
            QStringLiteral("ic_otherApps"), QStringLiteral("ic_place_h"), QStringLiteral("ic_settings"),
            QStringLiteral("ic_start"), QStringLiteral("ic_stop"), QStringLiteral("ic_basemap"),
            QStringLiteral("ic_locateMe"), QStringLiteral("ic_archive"), QStringLiteral("ic_menu"),
            QStringLiteral("ic_photo"), QStringLiteral("ic_share"), QStringLiteral("ic_add"),
            QStringLiteral("ic_disclosure")};
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }

    void screensFindTheirImages()
    {
        QFETCH(QString, name);
        // This shows that the name resolves to a URL; drawing is covered by
        // everyImageRendersWithQtSvg().
        QVERIFY(Bundle::main().imageUrl(name).isValid());
    }

    void coloursAreValid()
    {
        const QJsonObject colours = readTable(QStringLiteral(":/colors/colors.json"));
        // A value that is not a string turns into an empty text, which QColor rejects like any
        // misspelt colour, and the message names the key at fault.
        for (auto it = colours.begin(); it != colours.end(); ++it)
            QVERIFY2(QColor(it.value().toString()).isValid(), qPrintable(it.key()));
        for (const char *name : {"lightTextColor", "lightTextColorNav", "generalBackgroundColor",
                                 "mainBackgroundColor", "generalDisclosureColor", "generalNavTextColor"})
            QVERIFY2(Bundle::main().hasColor(QString::fromLatin1(name)), name);
        // The splash test in test_packaged_animations.cpp expects the same 29, 25, 55 in the
        // corners of the animation, so the two have to change together.
        QCOMPARE(Bundle::main().color(QStringLiteral("darkColor")), QColor(29, 25, 55));
    }

    // Both languages carry the same keys, every text is filled in, and no Turkish text was
    // left in English (but for the few that read the same in both, such as a unit symbol).
    void stringTablesMatch()
    {
        const QJsonObject english = readTable(DataSearchPath::find(QStringLiteral("strings/en.json")));
        const QJsonObject turkish = readTable(DataSearchPath::find(QStringLiteral("strings/tr.json")));
        // Two unreadable tables would both be empty and compare equal, so one of them is shown to
        // have content first.
        QVERIFY(!english.isEmpty());
        // QJsonObject returns its keys sorted, so the order of entries in the two files does not
        // matter.
        QCOMPARE(turkish.keys(), english.keys());
        for (const QString &key : english.keys()) {
            QVERIFY2(!english.value(key).toString().isEmpty(), qPrintable(key));
            QVERIFY2(!turkish.value(key).toString().isEmpty(), qPrintable(key));
            // This list holds keys, not texts. A new text that rightly reads the same in both
            // languages has its key added here.
            const QStringList sameInBoth{QStringLiteral("%1 km")};
            if (!sameInBoth.contains(key))
                QVERIFY2(turkish.value(key) != english.value(key), qPrintable(key));
        }
    }
};

// A GUI application is started because SVG text would need the font support that comes with it.
QTEST_MAIN(TestPackagedResources)
#include "test_packaged_resources.moc"
