/*
 * Checks what GpxWriter produces by handing it to three readers: GpxTrack::read, Qt's XML parser
 * and the gpsbabel program. The tests all write the track from sampleTrack(), whose points hold
 * the numeric and timing edge cases, and vary only its name, which holds the text edge cases. The
 * first compares values point by point, the second looks at well-formedness and the name, and the
 * third at warnings and the number of points.
 */
#include "platform/location/SpeedUnits.h"
#include "platform/location/gpx/GpxTrack.h"
#include "platform/location/gpx/GpxWriter.h"
#include "support/GpsBabel.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// Taken by value because QBuffer works on the caller's array through a pointer; the copy outlives
// the buffer.
GpxTrack readBack(QByteArray file)
{
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    return GpxTrack::read(buffer);
}

// An invalid `time` stands for a point without a time. An empty `speed` means none was recorded,
// which differs from a speed of 0.
GpxTrackPoint point(double latitude, double longitude, const QDateTime &time, std::optional<double> speed)
{
    GpxTrackPoint point;
    point.coordinate = {latitude, longitude};
    point.hasPosition = true;
    point.time = time;
    point.speed = speed;
    return point;
}

// Two segments sharing the point where the second begins, as the route detail draws a break;
// one point without a time; positions that print with an exponent as plain doubles.
GpxTrack sampleTrack(const QString &name)
{
    const QDateTime start(QDate(2024, 6, 14), QTime(20, 50), Qt::UTC);
    GpxTrack track;
    track.name = name;
    // Three points and two, five in all, a number the gpsbabel test relies on. The first two share
    // a time but not a position, and both must survive.
    track.segments = {
        {point(45.2766218, 13.7273421, start, 13.7778), point(45.27671, 13.72741, start, 0),
         point(45.27682, 13.72753, start.addSecs(60), 1.94444)},
        {point(45.27682, 13.72753, start.addSecs(60), 1.94444), point(-0.00001, 1e-9, QDateTime(), 30)},
    };
    return track;
}
}

class GpxWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenTrackReadsBackPointForPoint()
    {
        const GpxTrack written = sampleTrack(QStringLiteral("Morning"));
        const GpxTrack read = readBack(GpxWriter::write(written));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.name, written.name);
        QCOMPARE(read.segments.size(), written.segments.size());
        for (qsizetype s = 0; s < written.segments.size(); ++s) {
            // Sizes are compared before any point, so the inner loop cannot index past the end of
            // a shorter segment.
            QCOMPARE(read.segments[s].size(), written.segments[s].size());
            for (qsizetype p = 0; p < written.segments[s].size(); ++p) {
                const GpxTrackPoint &in = written.segments[s][p];
                const GpxTrackPoint &out = read.segments[s][p];
                QCOMPARE(out.coordinate, in.coordinate);  // exactly: no digits lost
                QCOMPARE(out.time, in.time);
                // Presence is tested first, because dereferencing an empty optional is undefined.
                QVERIFY(out.speed && std::abs(*out.speed - *in.speed) < 0.001);
            }
        }
        // Rounded up to the millimetre, so 7 km/h (1.9444 m/s) reads back as 7.00x, not 6.99x.
        QVERIFY(SpeedUnits::kilometresPerHour(*read.segments[0][2].speed) >= 7);
    }

    void hostileNamesAreWrittenAsValidXml_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("markup") << QStringLiteral("<trk>\"Tom & 'Jerry'\"</name>]]>")
                                << QStringLiteral("<trk>\"Tom & 'Jerry'\"</name>]]>");
        // XML 1.0 allows tab and 0x7F but not 0x00, 0x01 or 0x1F, so those three vanish and the
        // rest stays.
        QTest::newRow("control characters")
            << (QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x1F) + QStringLiteral("c") + QChar(0x00)
                + QStringLiteral("d") + QChar(0x7F) + QStringLiteral("\te"))
            << (QStringLiteral("abcd") + QChar(0x7F) + QStringLiteral("\te"));
        QTest::newRow("emoji") << QStringLiteral("Drive \U0001F697\U0001F3C1") << QStringLiteral("Drive \U0001F697\U0001F3C1");
        // 0xD83D and 0xDC97 would form a pair if adjacent; the "y" between them leaves each alone,
        // and XML can hold neither, nor 0xFFFE.
        QTest::newRow("lone surrogates and non-characters")
            << (QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y") + QChar(0xDC97) + QChar(0xFFFE) + QStringLiteral("z"))
            << QStringLiteral("xyz");
    }

    void hostileNamesAreWrittenAsValidXml()
    {
        QFETCH(QString, name);
        QFETCH(QString, readBack);
        const QByteArray file = GpxWriter::write(sampleTrack(name));
        QXmlStreamReader xml(file);
        // Errors turn up only as the parser reaches them, so the whole file is read; atEnd() also
        // becomes true on an error, which ends the loop.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The `::` is needed because QFETCH has declared a local string that hides the function
        // readBack().
        QCOMPARE(::readBack(file).name, readBack);
    }

    // GPSBabel is strict about GPX and reports what it does not understand.
    void gpsbabelReadsTheFileWithoutWarnings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("track.gpx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(GpxWriter::write(sampleTrack(QStringLiteral("<Tom & \"Jerry\"> ") + QChar(0x01) + QStringLiteral("\U0001F697"))));
        // Closing flushes the data to disk before another process opens the file.
        file.close();
        for (bool withTracks : {false, true}) {
            const std::optional<GpsBabel::Run> run = GpsBabel::readGpx(path, withTracks);
            if (!run)
                QSKIP("gpsbabel is not installed");
            QVERIFY2(run->warnings.isEmpty(), run->warnings.constData());
            QCOMPARE(run->exitCode, 0);
            if (withTracks) {
                const QList<QByteArray> lines = run->out.split('\n');
                QCOMPARE(lines.size(), 1 + 5);  // the header and every point
                // gpsbabel prints six decimals: 45.2766218 becomes 45.276622 and 13.7273421
                // becomes 13.727342.
                QVERIFY(lines[1].contains("45.276622,13.727342"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(GpxWriterTest)
#include "test_gpx_writer.moc"
