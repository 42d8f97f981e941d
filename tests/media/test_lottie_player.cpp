/*
 * Plays short animations against the real clock and checks the frames reported, the completion
 * calls and what LottieItem paints. runMainQueueUntil keeps the main queue going until a condition
 * holds, so playback advances only while a test waits there. A completion receives true when the
 * animation reached its end and false when it was stopped or replaced.
 */
#include "LottieFixture.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/LottieAnimationPlayer.h"
#include "platform/media/LottieItem.h"
#include "platform/media/MediaQmlTypes.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

namespace {
// 5 frames at 50 frames a second: one play-through takes 100 ms.
constexpr int kFrames = 5;
constexpr int kDurationMs = 100;

// Collects every call of a completion in order, so a second call shows up as well as a missing
// one.
struct Completions
{
    QList<bool> results;
    LottieAnimationPlayer::Completion record()
    {
        // The callback points back at this object, which must therefore stay in place for as long
        // as a play is pending.
        return [this](bool finished) { results.append(finished); };
    }
};

void waitMilliseconds(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Sleeping would hold up the main queue and with it the playback. The extra second lets the
    // clock, not the time limit, end the wait.
    runMainQueueUntil([&] { return clock.elapsed() >= milliseconds; }, milliseconds + 1000);
}
}

class TestLottiePlayer : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests; the current frame and the playing state belong to each player.
    std::shared_ptr<LottieAnimation> m_animation;

private slots:
    void initTestCase()
    {
        m_animation = LottieAnimation::fromData(slidingSquareAnimation(kFrames, 50), QStringLiteral("fixture"));
        QVERIFY(m_animation);
    }

    void playOnceFinishesOnTheLastFrame()
    {
        LottieAnimationPlayer player(m_animation);
        Completions completions;
        QElapsedTimer clock;
        clock.start();
        player.play(completions.record());
        QVERIFY(player.isPlaying());
        QVERIFY(runMainQueueUntil([&] { return !completions.results.isEmpty(); }));
        // Only ending too early is an error; a busy machine may well take longer than 100 ms.
        QVERIFY(clock.elapsed() >= kDurationMs);
        QCOMPARE(completions.results, QList<bool>{true});
        QCOMPARE(player.currentFrame(), kFrames - 1);
        QVERIFY(!player.isPlaying());
    }

    void passesThroughTheFramesInOrder()
    {
        LottieAnimationPlayer player(m_animation);
        QList<int> frames;
        connect(&player, &LottieAnimationPlayer::currentFrameChanged, this, [&](int frame) { frames.append(frame); });
        bool done = false;
        player.play([&](bool) { done = true; });
        QVERIFY(runMainQueueUntil([&] { return done; }));
        QVERIFY(!frames.isEmpty());
        // Late ticks may skip frames, so only the order and the last frame are fixed, not the
        // number of changes.
        QVERIFY(std::is_sorted(frames.begin(), frames.end()));
        QCOMPARE(frames.last(), kFrames - 1);
    }

    void stoppingEarlyReportsUnfinishedAndRewinds()
    {
        // A one-second animation, so that a busy machine cannot let it end before the stop.
        LottieAnimationPlayer player(LottieAnimation::fromData(slidingSquareAnimation(50, 50), QStringLiteral("long")));
        Completions completions;
        player.play(completions.record());
        // Waits until the player has left frame 0, since otherwise the rewind could not be seen.
        QVERIFY(runMainQueueUntil([&] { return player.currentFrame() > 0; }));
        player.stop();
        // Checked without running the queue: stop() itself calls the completion.
        QCOMPARE(completions.results, QList<bool>{false});
        QCOMPARE(player.currentFrame(), 0);
        QVERIFY(!player.isPlaying());
        // Two play-throughs' time, in which a leftover tick would report a second result.
        waitMilliseconds(kDurationMs * 2);
        QCOMPARE(completions.results, QList<bool>{false});
    }

    void loopKeepsPlayingUntilStopped()
    {
        LottieAnimationPlayer player(m_animation);
        player.setLoopMode(LottieAnimationPlayer::LoopMode::Loop);
        Completions completions;
        bool wrapped = false;
        int previous = 0;
        connect(&player, &LottieAnimationPlayer::currentFrameChanged, this, [&](int frame) {
            // A frame lower than the one before, such as 0 after 4, means the loop has started
            // over.
            wrapped = wrapped || frame < previous;
            previous = frame;
        });
        player.play(completions.record());
        QVERIFY(runMainQueueUntil([&] { return wrapped; }));
        waitMilliseconds(kDurationMs * 2);
        QVERIFY(player.isPlaying());
        // Passing the end of a round is not a finish: the completion is kept until stop() and then
        // gets false.
        QVERIFY(completions.results.isEmpty());
        player.stop();
        QCOMPARE(completions.results, QList<bool>{false});
    }

    void playingAgainAfterTheEndStartsOver()
    {
        LottieAnimationPlayer player(m_animation);
        Completions completions;
        player.play(completions.record());
        QVERIFY(runMainQueueUntil([&] { return completions.results.size() == 1; }));
        QList<int> frames;
        // Connected after the first play-through, so the list starts with the second one.
        connect(&player, &LottieAnimationPlayer::currentFrameChanged, this, [&](int frame) { frames.append(frame); });
        player.play(completions.record());
        // play() goes back from the last frame to 0 at once, before the queue runs. The -1 stands
        // in when no change was reported, so the check fails without reading past the list.
        QCOMPARE(frames.value(0, -1), 0);
        QVERIFY(runMainQueueUntil([&] { return completions.results.size() == 2; }));
        QCOMPARE(completions.results, (QList<bool>{true, true}));
    }

    // A second play() takes over the running one: the first completion learns it was cut
    // short, the second one gets the real end.
    void aNewPlayReplacesThePendingCompletion()
    {
        LottieAnimationPlayer player(m_animation);
        Completions first;
        Completions second;
        player.play(first.record());
        player.play(second.record());
        // The first completion is called inside the second play(), not when the animation ends.
        QCOMPARE(first.results, QList<bool>{false});
        QVERIFY(runMainQueueUntil([&] { return !second.results.isEmpty(); }));
        QCOMPARE(second.results, QList<bool>{true});
        // The end of the second play must not reach the first completion again.
        QCOMPARE(first.results, QList<bool>{false});
    }

    // The splash screen's completion moves on and releases its animation view.
    void completionMayDeleteThePlayer()
    {
        auto *player = new LottieAnimationPlayer(m_animation);
        QPointer<LottieAnimationPlayer> watch(player);
        // The player is deleted from within its own callback, so it must not touch its members
        // once the completion has been called.
        player->play([player](bool) { delete player; });
        QVERIFY(runMainQueueUntil([&] { return watch.isNull(); }));
    }

    void itemPaintsThePlayersCurrentFrame()
    {
        LottieAnimationPlayer player(m_animation);
        LottieItem item;
        item.setSize(QSizeF(20, 20));
        item.setPlayer(&player);

        auto paintItem = [&item] {
            QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            item.paint(&painter);
            return image;
        };
        // Before any play the item already shows the first frame.
        QCOMPARE(paintItem(), player.currentImage(QSize(20, 20)));
        bool done = false;
        player.play([&](bool) { done = true; });
        QVERIFY(runMainQueueUntil([&] { return done; }));
        const QImage lastFrame = paintItem();
        QCOMPARE(lastFrame, m_animation->renderFrame(kFrames - 1, QSize(20, 20)));
        // Makes sure the comparison above means something: the first and last frames do differ.
        QVERIFY(lastFrame != m_animation->renderFrame(0, QSize(20, 20)));
    }

    void itemLetsGoOfADeletedPlayer()
    {
        auto *player = new LottieAnimationPlayer(m_animation);
        LottieItem item;
        item.setSize(QSizeF(20, 20));
        item.setPlayer(player);
        // The item still refers to the player here and has to notice the deletion by itself.
        delete player;
        QCOMPARE(item.player(), nullptr);
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        painter.end();
        // In the first frame the square covers this pixel, so a leftover picture would show.
        // Without a player the item paints nothing.
        QCOMPARE(image.pixel(5, 10), qRgba(0, 0, 0, 0));
    }

    void qmlScenesCanUseTheItem()
    {
        // The type has to be registered before the component is created, or the import in the
        // scene fails.
        registerMediaQmlTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Tachora.Media 1.0\nLottieItem { width: 20; height: 20 }", QUrl());
        // The caller owns the object that create() returns; it is null on failure, and the error
        // string then tells why.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *item = qobject_cast<LottieItem *>(object.get());
        QVERIFY(item);
        LottieAnimationPlayer player(m_animation);
        // Goes through the property system, as a QML binding does; it returns true only if the
        // property is declared and accepts the player pointer.
        QVERIFY(item->setProperty("player", QVariant::fromValue(&player)));
        QCOMPARE(item->player(), &player);
    }
};

// Unlike the animation test this one needs a GUI application, because it creates Qt Quick items.
QTEST_MAIN(TestLottiePlayer)
#include "test_lottie_player.moc"
