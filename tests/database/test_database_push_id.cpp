#include "DatabaseFixture.h"
#include "platform/database/PushIdGenerator.h"
#include "platform/foundation/Clock.h"

#include <QSet>

// Keys of new children: the hosted clients' format (so both kinds of keys interleave in time
// order), strictly increasing within one process, also within one millisecond.
class PushIdTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::useRealTime(); }
    void timePartMatchesTheHostedFormat();
    void keysIncreaseWithinOneMillisecond();
    void childByAutoIdMakesKeysWithoutWriting();
};

namespace {
const QString kAlphabet = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

void PushIdTest::timePartMatchesTheHostedFormat()
{
    // "-P8to9Ku" is the time part of a key made by the hosted database's client.
    qint64 milliseconds = 0;
    for (QChar c : QString("-P8to9Ku"))
        milliseconds = milliseconds * 64 + kAlphabet.indexOf(c);

    const QString key = PushIdGenerator::shared().next(milliseconds);
    QCOMPARE(key.size(), 20);
    QVERIFY(key.startsWith("-P8to9Ku"));
    for (QChar c : key)
        QVERIFY(kAlphabet.contains(c));
    QVERIFY(PushIdGenerator::shared().next(milliseconds + 1) > key);
}

void PushIdTest::keysIncreaseWithinOneMillisecond()
{
    const qint64 now = 1718352000000;
    QString previous = PushIdGenerator::shared().next(now);
    QSet<QString> seen{previous};
    for (int i = 0; i < 5000; ++i) {
        const QString key = PushIdGenerator::shared().next(now);
        QVERIFY2(key > previous, qPrintable(previous + " then " + key));
        seen.insert(key);
        previous = key;
    }
    QCOMPARE(seen.size(), 5001);
}

void PushIdTest::childByAutoIdMakesKeysWithoutWriting()
{
    DatabaseFixture db;
    Clock::setSimulatedTime(QDateTime::fromSecsSinceEpoch(1718352000, Qt::UTC));
    const DatabaseReference first = db.root().childByAutoId();
    Clock::setSimulatedTime(QDateTime::fromSecsSinceEpoch(1718352001, Qt::UTC));
    const DatabaseReference second = db.root().childByAutoId();

    QCOMPARE(first.key().size(), 20);
    QVERIFY(first.key() < second.key());
    QVERIFY(first.parent() == db.root());
    QVERIFY(db.read(db.root()).isNull());
}

QTEST_GUILESS_MAIN(PushIdTest)
#include "test_database_push_id.moc"
