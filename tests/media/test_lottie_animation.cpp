/*
 * Checks loading and drawing of Lottie animations, both by name through the shared cache and from
 * data made by slidingSquareAnimation. Drawing is judged by single pixels: the square is opaque
 * and the canvas transparent, so one pixel in each half tells which frame was drawn. Packaging
 * faults are turned into exceptions for the whole run, and the cache is emptied after each test
 * because it is shared by the process.
 */
#include "LottieFixture.h"
#include "platform/foundation/PackagingFault.h"
#include "platform/media/LottieAnimation.h"
#include "platform/media/LottieAnimationCache.h"

#include <QTest>

namespace {
// Carries the fault's message out of the handler to the test that expects it.
struct PackagingStop
{
    QString message;
};

bool isOpaque(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 255;
}
}

class TestLottieAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Throwing leaves the loading code at the fault, so a test can go on and look at the
        // message.
        PackagingFault::setHandler([](const QString &message) { throw PackagingStop{message}; });
    }

    void cleanup() { LottieAnimationCache::shared().clear(); }

    void namedAnimationsAreParsedOnceAndShared()
    {
        auto first = LottieAnimation::named(QStringLiteral("record"));
        QCOMPARE(LottieAnimation::named(QStringLiteral("record")), first);
        // `first` still holds the old animation, so its address cannot be reused and the
        // comparison below really tells two objects apart.
        LottieAnimationCache::shared().clear();
        auto reloaded = LottieAnimation::named(QStringLiteral("record"));
        QVERIFY(reloaded != first);
        QCOMPARE(reloaded->frameCount(), first->frameCount());
    }

    void missingAnimationIsAPackagingFaultNamingIt()
    {
        try {
            LottieAnimation::named(QStringLiteral("no_such_animation"));
            QFAIL("loading went on without the animation");
        } catch (const PackagingStop &stop) {
            QVERIFY2(stop.message.contains(QStringLiteral("no_such_animation")), qPrintable(stop.message));
        }
        // The failed load must not leave an entry behind that a later lookup would take for an
        // animation.
        QVERIFY(!LottieAnimationCache::shared().animation(QStringLiteral("no_such_animation")));
    }

    void unplayableDataIsRejected_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("a speedometer");
        QTest::newRow("empty object") << QByteArray("{}");
        // The first 120 bytes end inside the first layer, so the brackets are never closed.
        QTest::newRow("truncated") << slidingSquareAnimation(10, 10).left(120);
        QTest::newRow("no frames") << slidingSquareAnimation(0, 10);
        QTest::newRow("no frame rate") << slidingSquareAnimation(10, 0);
    }

    void unplayableDataIsRejected()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!LottieAnimation::fromData(json, QStringLiteral("fixture")));
    }

    void reportsItsTiming()
    {
        auto animation = LottieAnimation::fromData(slidingSquareAnimation(12, 24), QStringLiteral("fixture"));
        QVERIFY(animation);
        QCOMPARE(animation->frameCount(), 12);
        QCOMPARE(animation->frameRate(), 24.0);
        // 12 frames at 24 a second last half a second.
        QCOMPARE(animation->durationMilliseconds(), 500);
        QCOMPARE(animation->size(), QSize(20, 20));
    }

    // The square sits in the left half on the first frame and in the right half on the last;
    // frames outside the animation clamp to its ends.
    void rendersTheRequestedFrame_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("leftPainted");
        QTest::addColumn<bool>("rightPainted");
        QTest::newRow("first") << 0 << true << false;
        QTest::newRow("last") << 9 << false << true;
        QTest::newRow("before the first") << -5 << true << false;
        QTest::newRow("after the last") << 40 << false << true;
    }

    void rendersTheRequestedFrame()
    {
        QFETCH(int, frame);
        QFETCH(bool, leftPainted);
        QFETCH(bool, rightPainted);
        auto animation = LottieAnimation::fromData(slidingSquareAnimation(10, 10), QStringLiteral("fixture"));
        QVERIFY(animation);
        const QImage image = animation->renderFrame(frame, QSize(20, 20));
        QCOMPARE(image.size(), QSize(20, 20));
        // The square is 10 wide and centred on x = 5 in the first frame, covering 0 to 10, and on
        // x = 15 in the last, covering 10 to 20. Frame -5 is drawn as 0 and frame 40 as 9.
        QCOMPARE(isOpaque(image, 3, 10), leftPainted);
        QCOMPARE(isOpaque(image, 17, 10), rightPainted);
    }

    // A wider target keeps the square's proportions: the canvas is centred with clear margins.
    void keepsAspectRatioWhenScaling()
    {
        auto animation = LottieAnimation::fromData(slidingSquareAnimation(10, 10), QStringLiteral("fixture"));
        QVERIFY(animation);
        const QImage image = animation->renderFrame(0, QSize(40, 20));
        // The 20 by 20 canvas sits at x from 10 to 30, with the square from 10 to 20: 3 is margin,
        // 13 is square, 27 is empty canvas. Stretching would have painted 3.
        QVERIFY(!isOpaque(image, 3, 10));
        QVERIFY(isOpaque(image, 13, 10));
        QVERIFY(!isOpaque(image, 27, 10));
        // A target without area gives a null image.
        QVERIFY(animation->renderFrame(0, QSize(0, 20)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestLottieAnimation)
#include "test_lottie_animation.moc"
