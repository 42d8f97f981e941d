/*
 * Puts observers on a fresh DatabaseFixture and checks which values each one was told, how often
 * and in what order. Every test pumps the main queue until the delivery that follows observe() has
 * arrived, and only then writes, so that first delivery cannot be taken for a change. After db.set
 * returns, the counts are compared without further waiting, because observers are called before
 * the write's completion. A count that stays the same is therefore the proof that nothing was
 * delivered.
 */
#include "DatabaseFixture.h"

// Continuous observation on the embedded backend: the first delivery, one delivery per change
// at, above or below the observed path with the whole current value, none for other paths, and
// nothing after the observer is removed.
class DatabaseObservationTest : public QObject
{
    Q_OBJECT

private slots:
    void deliversAfterRelatedChangesOnly_data();
    void deliversAfterRelatedChangesOnly();
    void burstOfWritesIsReportedWriteByWrite();
    void removedObserversHearNothing();
    void observerMayRemoveItselfWhileCalled();

private:
    // The callback captures this, so a Recorder must stay in place and alive for as long as its
    // observer can be called.
    struct Recorder
    {
        QList<QVariant> values;
        DatabaseReference::SnapshotCallback callback()
        {
            return [this](const DataSnapshot &snapshot) { values.append(snapshot.value()); };
        }
    };
};

void DatabaseObservationTest::deliversAfterRelatedChangesOnly_data()
{
    QTest::addColumn<QString>("changedPath");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("expected"); // the new value of Live/x, or invalid for no delivery

    const QVariant photo = QVariantMap{{"approve", "1"}, {"message", "bridge"}};
    QTest::newRow("at") << "Live/x" << photo << photo;
    // Only one member is written, yet the delivery must carry the whole node: "message" is still
    // "old" from the initial value the test stores.
    QTest::newRow("below") << "Live/x/approve" << QVariant("0")
                           << QVariant(QVariantMap{{"approve", "0"}, {"message", "old"}});
    QTest::newRow("below, removed") << "Live/x/message" << QVariant()
                                    << QVariant(QVariantMap{{"approve", "1"}});
    QTest::newRow("above") << "Live" << QVariant(QVariantMap{{"x", "flat"}, {"y", 1}}) << QVariant("flat");
    // The empty path is the root, so this removes everything. The expected value is a null pointer
    // variant, which is valid, to tell "delivered as null" from "not delivered".
    QTest::newRow("above, removed") << "" << QVariant() << QVariant(QVariant::fromValue(nullptr));
    QTest::newRow("sibling") << "Live/y" << photo << QVariant();
    // "Live/xy" begins with the text "Live/x" but is not below it; matching paths as plain strings
    // would deliver here.
    QTest::newRow("sibling sharing a prefix") << "Live/xy" << photo << QVariant();
    QTest::newRow("other branch") << "k1/RecordList" << photo << QVariant();
}

void DatabaseObservationTest::deliversAfterRelatedChangesOnly()
{
    QFETCH(QString, changedPath);
    QFETCH(QVariant, written);
    QFETCH(QVariant, expected);
    DatabaseFixture db;
    const QVariant initial = QVariantMap{{"approve", "1"}, {"message", "old"}};
    // Stored before observing, so the first delivery is this value and the change under test is
    // the second.
    QVERIFY(!db.set(db.root().child("Live/x"), initial));

    Recorder recorder;
    const DatabaseReference observed = db.root().child("Live").child("x");
    observed.observe(DataEventType::Value, recorder.callback());
    QVERIFY(runMainQueueUntil([&] { return recorder.values.size() == 1; }));
    QCOMPARE(recorder.values.first(), initial);

    // Observers are told before the write's completion runs.
    QVERIFY(!db.set(db.root().child(changedPath), written));
    // No delivery expected: the recorder still holds just the initial value.
    if (!expected.isValid()) {
        QCOMPARE(recorder.values.size(), 1);
        return;
    }
    QCOMPARE(recorder.values.size(), 2);
    // The null pointer marker stands for a removed node, whose snapshot gives an invalid QVariant,
    // so the two cannot be compared directly.
    if (expected.metaType().id() == QMetaType::Nullptr)
        QVERIFY(!recorder.values.last().isValid());
    else
        QCOMPARE(recorder.values.last(), expected);
}

void DatabaseObservationTest::burstOfWritesIsReportedWriteByWrite()
{
    // Writes issued back to back are committed together; observers and completions must still
    // hear of them one by one, in order, each observer with the value after that write.
    DatabaseFixture db;
    const DatabaseReference counter = db.root().child("Live/counter");
    QStringList events;
    counter.observe(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        events << QString("value %1").arg(snapshot.exists() ? snapshot.value().toString() : "null");
    });
    // Nothing is stored yet, so "value null" comes first; waiting for it keeps it apart from the
    // writes.
    QVERIFY(runMainQueueUntil([&] { return events.size() == 1; }));

    constexpr int kWrites = 200;
    QStringList expected{"value null"};
    for (int i = 0; i < kWrites; ++i) {
        // The loop never pumps the queue, so i is copied for a completion that runs later. A
        // failed write still adds an event, and then shows up in the comparison instead of as a
        // timeout.
        counter.setValue(i, [&events, i](std::optional<DatabaseError> error) {
            events << QString("done %1%2").arg(i).arg(error ? " failed" : "");
        });
        expected << QString("value %1").arg(i) << QString("done %1").arg(i);
    }
    // 200 writes give 401 events: the first null, then a value and a done for each write.
    QVERIFY(runMainQueueUntil([&] { return events.size() == expected.size(); }));
    QCOMPARE(events, expected);
}

void DatabaseObservationTest::removedObserversHearNothing()
{
    DatabaseFixture db;
    const DatabaseReference live = db.root().child("Live");
    Recorder kept, removed;
    // The kept observer is the control: its second value shows the write was delivered, so the
    // other one's silence comes from its removal.
    live.observe(DataEventType::Value, kept.callback());
    const auto handle = live.observe(DataEventType::Value, removed.callback());
    QVERIFY(runMainQueueUntil([&] { return kept.values.size() == 1 && removed.values.size() == 1; }));

    live.removeObserver(handle);
    QVERIFY(!db.set(live.child("p1"), "photo"));
    QCOMPARE(kept.values.size(), 2);
    QCOMPARE(removed.values.size(), 1);

    // Removed before its first delivery arrived: that delivery is dropped too.
    Recorder early;
    // Removed before the queue has run. The write that follows pumps the queue, giving a delivery
    // still waiting there its chance to arrive.
    live.removeObserver(live.observe(DataEventType::Value, early.callback()));
    QVERIFY(!db.set(live.child("p2"), "photo"));
    QVERIFY(early.values.isEmpty());
}

void DatabaseObservationTest::observerMayRemoveItselfWhileCalled()
{
    DatabaseFixture db;
    const DatabaseReference live = db.root().child("Live");
    int calls = 0;
    DatabaseReference::ObserverHandle handle = 0;
    // The callback reads handle by reference, which relies on the first delivery coming after
    // observe() has returned and the handle is assigned.
    handle = live.observe(DataEventType::Value, [&](const DataSnapshot &) {
        ++calls;
        live.removeObserver(handle);
    });
    QVERIFY(runMainQueueUntil([&] { return calls == 1; }));
    QVERIFY(!db.set(live.child("p1"), "photo"));
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(DatabaseObservationTest)
#include "test_database_observation.moc"
