/*
 * Loads packed animations by name through the app's bundle, renders chosen frames into memory and
 * judges them by their pixels. The tests share no state: each one parses its own animation with
 * load(), checks that it got one, and then hands it to render(). The images go on to
 * distinctColours(), which tells a drawn frame from a blank one, to difference(), which measures
 * how far two frames lie apart, or to a direct look at single pixels. Timing is checked on the
 * parsed animation alone, without drawing.
 */
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <rlottie.h>

// Every animation the app packs must parse and draw with rlottie, the engine behind the
// player, and each must look the way its screen needs it.
class TestPackagedAnimations : public QObject
{
    Q_OBJECT

private:
    static std::unique_ptr<rlottie::Animation> load(const QString &name)
    {
        // The name comes without its suffix, as the type is passed separately. A file that cannot
        // be opened gives null, just as data rlottie cannot parse does, so callers check the
        // pointer before using it.
        QFile file(Bundle::main().pathForResource(name, QStringLiteral("json")));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // The name serves as rlottie's cache key, and the last argument turns that cache off, so
        // every call parses the data just read.
        return rlottie::Animation::loadFromData(file.readAll().toStdString(), name.toStdString(), "", false);
    }

    static QImage render(rlottie::Animation &animation, size_t frame)
    {
        size_t width = 0;
        size_t height = 0;
        animation.size(width, height);
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory. Without the fill, leftover bytes could count as
        // colours in a frame that draws nothing.
        image.fill(Qt::transparent);
        // The surface borrows the image's memory and does not copy it, so the image has to outlive
        // the rendering. The row length is given in bytes, because QImage may pad its rows.
        rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), width, height, size_t(image.bytesPerLine()));
        animation.renderSync(frame, surface);
        return image;
    }

    static int distinctColours(const QImage &image)
    {
        QSet<QRgb> colours;
        // Sampling every second row and column reads about a quarter of the pixels, enough to tell
        // a blank frame from a drawn one. The alpha is part of QRgb, so one opaque shape on a
        // transparent ground counts as two colours.
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        }
        return int(colours.size());
    }

    // Mean per-channel difference, 0 (identical) to 255.
    static double difference(const QImage &a, const QImage &b)
    {
        // Both images need the same size and at least one pixel: a sets the loop bounds and the
        // divisor. If one channel differs by 4 in every pixel and the rest agree, the result is 4
        // / 4 = 1.0.
        double sum = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                // Absolute values keep a brighter pixel from cancelling out a darker one.
                sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q))
                       + qAbs(qAlpha(p) - qAlpha(q));
            }
        }
        return sum / (4.0 * a.width() * a.height());
    }

private slots:
    void everyAnimationDrawsVisibleFrames_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList files = QDir(QStringLiteral(":/animations")).entryList({QStringLiteral("*.json")});
        // An empty listing would leave no animation to test, so it counts as a failure here.
        QVERIFY(!files.isEmpty());
        // The row keeps the full file name for the test log, while the test gets it without the
        // suffix, which load() supplies again: "record.json" becomes "record".
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
    }

    void everyAnimationDrawsVisibleFrames()
    {
        QFETCH(QString, name);
        auto animation = load(name);
        QVERIFY(animation);
        // This has to come before the loop: the count is unsigned, so 0 - 1 would wrap round to a
        // huge frame number.
        QVERIFY(animation->totalFrame() > 0);
        // First, middle and last frame; 60 frames give 0, 30 and 59.
        for (size_t frame : {size_t(0), animation->totalFrame() / 2, animation->totalFrame() - 1})
            QVERIFY2(distinctColours(render(*animation, frame)) > 1, qPrintable(QStringLiteral("frame %1 is blank").arg(frame)));
    }

    void playsForItsIntendedTime_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("minimumSeconds");
        QTest::addColumn<double>("maximumSeconds");
        QTest::newRow("recording dot, about a second") << QStringLiteral("record") << 0.8 << 1.2;
        QTest::newRow("splash, about two seconds") << QStringLiteral("sp_N") << 1.5 << 2.5;
    }

    void playsForItsIntendedTime()
    {
        QFETCH(QString, name);
        QFETCH(double, minimumSeconds);
        QFETCH(double, maximumSeconds);
        auto animation = load(name);
        QVERIFY(animation);
        // rlottie works out the duration from the frame count and this rate, so the rate is
        // checked before the two bounds, which are both inclusive.
        QVERIFY(animation->frameRate() >= 24);
        QVERIFY(animation->duration() >= minimumSeconds);
        QVERIFY(animation->duration() <= maximumSeconds);
    }

    // The recording view loops the dot for as long as a recording runs: the last frame must
    // lead back into the first without a visible jump.
    void recordingDotLoopsWithoutSeam()
    {
        auto animation = load(QStringLiteral("record"));
        QVERIFY(animation);
        const QImage first = render(*animation, 0);
        const double seam = difference(render(*animation, animation->totalFrame() - 1), first);
        const double pulse = difference(render(*animation, animation->totalFrame() / 3), first);
        // A dot that stands still has no seam either, so real movement is established before the
        // seam is measured against it.
        QVERIFY2(pulse > 1.0, "the dot does not pulse");
        // The limit scales with the movement: with a pulse of 8, the seam has to stay below 2.
        QVERIFY2(seam < pulse / 4, qPrintable(QStringLiteral("seam %1 against pulse %2").arg(seam).arg(pulse)));
    }

    // The splash fills the whole screen, so its canvas is the app's dark colour throughout.
    void splashPlaysOnTheDarkColour()
    {
        auto animation = load(QStringLiteral("sp_N"));
        QVERIFY(animation);
        for (size_t frame : {size_t(0), animation->totalFrame() - 1}) {
            const QImage image = render(*animation, frame);
            // The corners are taken one pixel in from the edges, top left and bottom right. qRgb()
            // sets full alpha, so a transparent corner fails as well as one of another colour.
            for (QPoint corner : {QPoint(1, 1), QPoint(image.width() - 2, image.height() - 2)})
                QCOMPARE(image.pixel(corner), qRgb(29, 25, 55));
        }
    }
};

// Drawing into a QImage needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestPackagedAnimations)
#include "test_packaged_animations.moc"
