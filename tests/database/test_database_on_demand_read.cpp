// Reads that hand out a node's children on demand: the same values as a whole read, the child
// keys found without reading below them, and every child as it stood at the read.
#include "DatabaseFixture.h"
#include "platform/database/PushIdGenerator.h"

#include <algorithm>

namespace {
DataSnapshot readOnDemand(const DatabaseReference &ref)
{
    bool done = false;
    DataSnapshot result;
    ref.observeSingleEventWithChildrenOnDemand([&](const DataSnapshot &snapshot) {
        result = snapshot;
        done = true;
    }, [&](const DatabaseError &error) { qFatal("read failed: %s", qPrintable(error.message)); });
    if (!runMainQueueUntil([&] { return done; }, 10000))
        qFatal("read of %s never completed", qPrintable(ref.path().toString()));
    return result;
}

// The children as forEachChildLeaf hands them out, each rebuilt from its leaves: the map they
// make, and the keys in their order.
struct Streamed final : ChildLeafReceiver
{
    QVariantMap children;
    QStringList keys;
    std::optional<DatabaseError> error;

    void beginChild(QByteArrayView key) override
    {
        keys << QString::fromUtf8(key);
        child = QVariant();
    }
    void leaf(QByteArrayView path, const QVariant &value) override
    {
        if (path.isEmpty())
            child = value;
        else
            child = withLeaf(child, QString::fromUtf8(path).split(u'/'), value);
    }
    void endChild() override { children.insert(keys.last(), child); }

private:
    static QVariant withLeaf(const QVariant &node, QStringList keys, const QVariant &value)
    {
        if (keys.isEmpty())
            return value;
        QVariantMap map = node.toMap();
        const QString key = keys.takeFirst();
        map.insert(key, withLeaf(map.value(key), keys, value));
        return map;
    }

    QVariant child;
};

Streamed stream(const DataSnapshot &snapshot)
{
    Streamed streamed;
    streamed.error = snapshot.forEachChildLeaf(streamed);
    return streamed;
}

QVariant mapOrNull(const QVariantMap &map)
{
    return map.isEmpty() ? QVariant() : QVariant(map);
}

QStringList keysOf(const QList<DataSnapshot> &children)
{
    QStringList keys;
    for (const DataSnapshot &child : children)
        keys << child.key();
    return keys;
}
}

class OnDemandReadTest : public QObject
{
    Q_OBJECT
private slots:
    void givesWhatAWholeReadGives_data();
    void givesWhatAWholeReadGives();
    void streamingTellsItsProgress();
    void childrenStayAsTheyWereAtTheRead();
    void childSnapshotsByPath();

private:
    DatabaseFixture m_db;
};

void OnDemandReadTest::givesWhatAWholeReadGives_data()
{
    QTest::addColumn<QVariant>("stored");
    // Keys sharing a prefix interleave in byte order ("k", "k!", "k/..."): the listing must
    // neither skip nor repeat one.
    QTest::newRow("prefix siblings") << QVariant(QVariantMap{
        {"k", QVariantMap{{"a", 1}, {"b", QVariantMap{{"c", "deep"}}}}},
        {"k!", "leaf"}, {"k0", QVariantMap{{"x", true}}}, {"j", 2.5}, {"10", "ten"}, {"9", "nine"},
        {QString::fromUtf8("\xc3\xa7" "ay"), QVariantMap{{"p", "tea"}}}});
    QTest::newRow("leaf node") << QVariant(QStringLiteral("just text"));
    QTest::newRow("missing node") << QVariant();
}

void OnDemandReadTest::givesWhatAWholeReadGives()
{
    QFETCH(QVariant, stored);
    const DatabaseReference node = m_db.root().child(QStringLiteral("archive"));
    QVERIFY(!DatabaseFixture::set(node, stored));
    QVERIFY(!DatabaseFixture::set(m_db.root().child(QStringLiteral("archivf")), "neighbour"));

    const DataSnapshot whole(node.key(), DatabaseFixture::read(node));
    const DataSnapshot onDemand = readOnDemand(node);
    QCOMPARE(onDemand.key(), QStringLiteral("archive"));
    QCOMPARE(onDemand.exists(), whole.exists());
    QCOMPARE(onDemand.childrenCount(), whole.childrenCount());
    QCOMPARE(keysOf(onDemand.children()), keysOf(whole.children()));
    for (const DataSnapshot &child : onDemand.children())
        QCOMPARE(child.value(), whole.childSnapshot(child.key()).value());
    QCOMPARE(onDemand.value(), whole.value());

    // Streamed one child at a time, from the node and from a child of it read on demand: the
    // same values, each child once. A leaf streams nothing.
    for (const DataSnapshot &snapshot : {onDemand, onDemand.childSnapshot(QStringLiteral("k")),
                                         whole, whole.childSnapshot(QStringLiteral("k"))}) {
        const Streamed streamed = stream(snapshot);
        QVERIFY(!streamed.error);
        const QVariant expected = snapshot.value();
        QCOMPARE(mapOrNull(streamed.children), expected.typeId() == QMetaType::QVariantMap ? expected : QVariant());
        QCOMPARE(streamed.keys.size(), streamed.children.size());
    }
}

// A large node streams whole, with its progress told now and then, rising, never past the whole, and
// near the share of the children already handed out when their keys are generated ones, one a
// second, as a recording makes them (the store tells it from the keys instead of counting rows).
void OnDemandReadTest::streamingTellsItsProgress()
{
    const DatabaseReference node = m_db.root().child(QStringLiteral("long"));
    QVariantMap records;
    constexpr qint64 kStart = 1718352000000;
    constexpr int kRecords = 40000;
    for (int i = 0; i < kRecords; ++i)
        records.insert(PushIdGenerator::shared().next(kStart + i * 1000), QVariantMap{{"Order", i}, {"XY", "1,2"}});
    QVERIFY(!DatabaseFixture::set(node, records));
    // Told from the reading's threads: what was told and how many children had been handed out.
    // The children come whole and each once, though a second thread hands on most of them.
    QList<double> fractions;
    QList<qsizetype> visitedAt;
    Streamed streamed;
    const std::optional<DatabaseError> error = readOnDemand(m_db.root()).childSnapshot(QStringLiteral("long"))
        .forEachChildLeaf(streamed, [&](double fraction) {
            fractions << fraction;
            visitedAt << streamed.children.size();
        });
    QVERIFY(!error);
    QCOMPARE(streamed.keys.size(), records.size());
    QVERIFY(streamed.children == records);
    for (qsizetype i = 0; i < fractions.size(); ++i)
        QVERIFY2(std::abs(fractions[i] - double(visitedAt[i]) / kRecords) < 0.15,
                 qPrintable(QStringLiteral("%1 told after %2 of %3").arg(fractions[i]).arg(visitedAt[i]).arg(kRecords)));
    QVERIFY(fractions.size() >= 3);
    QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend()));
    QVERIFY(fractions.first() > 0 && fractions.last() <= 1);
}

void OnDemandReadTest::childrenStayAsTheyWereAtTheRead()
{
    const DatabaseReference routes = m_db.root().child(QStringLiteral("routes"));
    const QVariantMap before{{"a", QVariantMap{{"p1", 1}}}, {"b", QVariantMap{{"p1", 2}}}};
    QVERIFY(!DatabaseFixture::set(routes, before));
    const DataSnapshot snapshot = readOnDemand(routes);

    // Changed and removed after the read, before anything below the keys was looked at.
    QVERIFY(!DatabaseFixture::set(routes.child(QStringLiteral("a/p2")), 5));
    QVERIFY(!DatabaseFixture::set(routes.child(QStringLiteral("b")), QVariant()));
    QVERIFY(!DatabaseFixture::set(routes.child(QStringLiteral("c")), "new"));

    QCOMPARE(keysOf(snapshot.children()), QStringList({"a", "b"}));
    QCOMPARE(snapshot.childSnapshot(QStringLiteral("a")).value(), before.value("a"));
    QCOMPARE(snapshot.childSnapshot(QStringLiteral("b")).value(), before.value("b"));
    QCOMPARE(snapshot.value(), QVariant(before));
    // A read made now sees the writes.
    QCOMPARE(keysOf(readOnDemand(routes).children()), QStringList({"a", "c"}));
}

void OnDemandReadTest::childSnapshotsByPath()
{
    const DatabaseReference node = m_db.root().child(QStringLiteral("paths"));
    QVERIFY(!DatabaseFixture::set(node, QVariantMap{{"a", QVariantMap{{"b", QVariantMap{{"c", 3}}}}}}));
    const DataSnapshot snapshot = readOnDemand(node);
    QCOMPARE(snapshot.childSnapshot(QStringLiteral("a/b/c")).value(), QVariant(qint64(3)));
    QVERIFY(!snapshot.childSnapshot(QStringLiteral("a/x")).exists());
    QVERIFY(!snapshot.childSnapshot(QStringLiteral("z")).exists());
    QCOMPARE(snapshot.childSnapshot(QString()).key(), QStringLiteral("paths"));
}

QTEST_MAIN(OnDemandReadTest)
#include "test_database_on_demand_read.moc"
