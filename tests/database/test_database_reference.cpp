/*
 * Writes, reads, updates and removes nodes through references, with a fresh DatabaseFixture for
 * each test or data row so that no stored value carries over. Most steps use db.set, which returns
 * the error if there was one, and db.read, which returns the stored value. Where the callbacks
 * themselves matter, a test calls the reference directly and pumps the main queue until a flag or
 * result is set. Several tests read back the root instead of the node they wrote, to show that
 * nothing beside it changed.
 */
#include "DatabaseFixture.h"

#include <QDateTime>
#include <cmath>
#include <limits>

// Reading and writing through references on the embedded backend: values and their types,
// subtree replacement, key order, and the key rules that refuse a write as a whole.
class DatabaseReferenceTest : public QObject
{
    Q_OBJECT

private slots:
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void removeDeletesTheSubtreeOnly();
    void missingNodesReadAsNull();
    void writingBelowALeafReplacesTheLeaf();
    void removingBelowALeafKeepsTheLeaf();
    void siblingsSharingAPrefixAreSeparate();
    void childSplitsAtSlashes();
    void childrenComeInKeyOrder();
    void refusedWritesStoreNothing_data();
    void refusedWritesStoreNothing();
    void refusedPathsCancelReads();
    void addressesWithoutADatabaseAreRefusedByName();
    void updatesWriteEachChild();
};

// The two columns differ where storing changes a value: int widens to qint64, null members and
// empty maps vanish, and lists turn into maps.
void DatabaseReferenceTest::valuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("expected");

    const QVariantMap record{{"XY", "28.97953,41.015137"}, {"Speed", "37"}, {"Time", "14.06.2024 08:15"},
                             {"Order", qint64(12)}, {"UnitLabel", "km/h"}};
    QTest::newRow("route point record") << QVariant(record) << QVariant(record);
    QTest::newRow("nested maps") << QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantMap{{"c", true}}}}}})
                                 << QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantMap{{"c", true}}}}}});
    QTest::newRow("text") << QVariant("Morning drive ü 🚗") << QVariant("Morning drive ü 🚗");
    QTest::newRow("empty text is a value") << QVariant(QString("")) << QVariant(QString(""));
    QTest::newRow("int becomes qint64") << QVariant(int(7)) << QVariant(qint64(7));
    QTest::newRow("large integer") << QVariant(std::numeric_limits<qint64>::max())
                                   << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("double") << QVariant(0.1) << QVariant(0.1);
    QTest::newRow("false") << QVariant(false) << QVariant(false);
    // Writing null means absence, so "b" leaves no trace and only "a" comes back.
    QTest::newRow("null members are dropped") << QVariant(QVariantMap{{"a", 1}, {"b", QVariant()}})
                                              << QVariant(QVariantMap{{"a", qint64(1)}});
    // "a" holds no leaf, so nothing is stored below the node either, and the node itself reads as
    // null.
    QTest::newRow("empty map is null") << QVariant(QVariantMap{{"a", QVariantMap{}}}) << QVariant();
    // There is no list type on reading: ["x", 2] comes back as "0" with "x" and "1" with 2.
    QTest::newRow("list is keyed by index") << QVariant(QVariantList{"x", 2})
                                            << QVariant(QVariantMap{{"0", "x"}, {"1", qint64(2)}});
}

void DatabaseReferenceTest::valuesRoundTrip()
{
    QFETCH(QVariant, written);
    QFETCH(QVariant, expected);
    DatabaseFixture db;
    const DatabaseReference node = db.root().child("k1").child("RecordList");

    QVERIFY(!db.set(node, written));
    const QVariant read = db.read(node);
    QCOMPARE(read, expected);
    // QVariant equality converts between number types, so int 7 equals qint64 7; the type has to
    // be compared separately.
    QCOMPARE(read.metaType(), expected.metaType());
}

void DatabaseReferenceTest::removeDeletesTheSubtreeOnly()
{
    DatabaseFixture db;
    // r1 has a child and r2 is its sibling, so the final read shows both that the subtree went and
    // that the rest of k1 stayed.
    QVERIFY(!db.set(db.root(), QVariantMap{{"k1", QVariantMap{{"r1", QVariantMap{{"p", 1}}}, {"r2", "x"}}}}));

    bool done = false;
    std::optional<DatabaseError> error;
    db.root().child("k1/r1").removeValue([&](std::optional<DatabaseError> e) { error = e; done = true; });
    QVERIFY(runMainQueueUntil([&] { return done; }));
    QVERIFY(!error);

    QCOMPARE(db.read(db.root()), QVariant(QVariantMap{{"k1", QVariantMap{{"r2", "x"}}}}));
}

void DatabaseReferenceTest::missingNodesReadAsNull()
{
    DatabaseFixture db;
    QVERIFY(!db.set(db.root().child("a"), "leaf"));

    bool done = false;
    DataSnapshot snapshot;
    // A missing node is not an error: the value callback still runs, with a snapshot that does not
    // exist but takes its key from the last part of the path.
    db.root().child("nothing/here").observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &s) {
        snapshot = s;
        done = true;
    });
    QVERIFY(runMainQueueUntil([&] { return done; }));
    QVERIFY(!snapshot.exists());
    QVERIFY(snapshot.value().isNull());
    QCOMPARE(snapshot.key(), QString("here"));
    // A path running through the leaf "a" reads as null; it must not give the leaf's own value.
    QVERIFY(db.read(db.root().child("a/below/the/leaf")).isNull());
}

void DatabaseReferenceTest::writingBelowALeafReplacesTheLeaf()
{
    DatabaseFixture db;
    // The root can hold a plain value too. Writing the child "a" next must turn it into a map, or
    // the root would be both a leaf and a parent.
    QVERIFY(!db.set(db.root(), "the root as a leaf"));
    QVERIFY(!db.set(db.root().child("a"), "leaf"));
    QCOMPARE(db.read(db.root()), QVariant(QVariantMap{{"a", "leaf"}}));
    // The same one level down, with two levels created at once: "leaf" gives way to b/c.
    QVERIFY(!db.set(db.root().child("a/b/c"), 1));
    QCOMPARE(db.read(db.root()), QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantMap{{"c", qint64(1)}}}}}}));

    // And a leaf written over a map replaces the whole map.
    QVERIFY(!db.set(db.root().child("a"), 2.5));
    QCOMPARE(db.read(db.root()), QVariant(QVariantMap{{"a", 2.5}}));
}

void DatabaseReferenceTest::removingBelowALeafKeepsTheLeaf()
{
    DatabaseFixture db;
    QVERIFY(!db.set(db.root().child("a"), "leaf"));
    // Setting null is a removal. It creates nothing below "a", so unlike a real write there it has
    // no reason to displace the leaf.
    QVERIFY(!db.set(db.root().child("a/b"), QVariant()));
    QCOMPARE(db.read(db.root().child("a")), QVariant("leaf"));
}

void DatabaseReferenceTest::siblingsSharingAPrefixAreSeparate()
{
    // Keys that sort right around "a" followed by "/" must stay out of a's subtree.
    DatabaseFixture db;
    // In byte order space, "!" and "-" come before "/" and "0" comes right after it, so these keys
    // surround the range "a/...". A range one byte too wide, or a bare prefix match on "a", would
    // pull some of them in.
    const QVariantMap siblings{{"a b", 1}, {"a!", 2}, {"a0", 3}, {"ab", 4}, {"a-", 5}};
    QVERIFY(!db.set(db.root(), siblings));
    QVERIFY(!db.set(db.root().child("a"), QVariantMap{{"x", 1}}));
    QCOMPARE(db.read(db.root().child("a")), QVariant(QVariantMap{{"x", qint64(1)}}));

    // Removal must keep to the same bounds as reading: all five siblings have to survive it.
    QVERIFY(!db.set(db.root().child("a"), QVariant()));
    QVariantMap expected;
    for (auto it = siblings.cbegin(); it != siblings.cend(); ++it)
        expected.insert(it.key(), qint64(it.value().toInt()));
    QCOMPARE(db.read(db.root()), QVariant(expected));
}

void DatabaseReferenceTest::childSplitsAtSlashes()
{
    DatabaseFixture db;
    // Empty parts are dropped, so leading, doubled and trailing slashes add no level: this is just
    // "a", then "b".
    const DatabaseReference split = db.root().child("//a//b/");
    QVERIFY(split == db.root().child("a").child("b"));
    QCOMPARE(split.key(), QString("b"));
    QCOMPARE(db.root().key(), QString());

    // Digits and a hyphen are ordinary key characters; only the slash splits, giving two levels.
    QVERIFY(!db.set(db.root().child("1718352000-Trip/x"), 1));
    QCOMPARE(db.read(db.root().child("1718352000-Trip")), QVariant(QVariantMap{{"x", qint64(1)}}));
}

void DatabaseReferenceTest::childrenComeInKeyOrder()
{
    DatabaseFixture db;
    QVariantMap value;
    // QVariantMap sorts by UTF-16 units, which would put "10" before "9", and U+1F697 (first unit
    // 0xD83D) before U+FF21. The order checked below therefore has to come from the snapshot, not
    // from the map.
    for (const char *key : {"b", "a", "10", "9", "-1", "007", "2147483648", "Z", "0", "\xef\xbc\xa1", "\xf0\x9f\x9a\x97"})
        value.insert(QString::fromUtf8(key), 1);
    QVERIFY(!db.set(db.root().child("order"), value));

    bool done = false;
    QStringList keys;
    db.root().child("order").observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        for (const DataSnapshot &child : snapshot.children())
            keys << child.key();
        done = true;
    });
    QVERIFY(runMainQueueUntil([&] { return done; }));
    // 32-bit integers by value; then the rest by code point ("007" and 2^31 are not integers here,
    // and U+FF21 comes before U+1F697 although its UTF-16 form sorts after).
    const QStringList expected{"-1", "0", "9", "10", "007", "2147483648", "Z", "a", "b",
                               QString::fromUtf8("\xef\xbc\xa1"), QString::fromUtf8("\xf0\x9f\x9a\x97")};
    QCOMPARE(keys, expected);
}

void DatabaseReferenceTest::refusedWritesStoreNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("named"); // the error must name this

    const QVariant ok = QVariantMap{{"fine", 1}};
    // One row for each forbidden character, with a valid value, so the key in the path is the sole
    // reason to refuse.
    for (const char *bad : {"a.b", "a#b", "a$b", "a[b", "a]b"})
        QTest::newRow(bad) << QString("k1/RecordList/%1").arg(bad) << ok << QString(bad);
    QTest::newRow("control character") << QString("k1/a\x01") << ok << QString("a\x01");
    QTest::newRow("DEL character") << QString("k1/a\x7f") << ok << QString("a\x7f");
    QTest::newRow("769-byte key") << QString("k1/") + QString(769, 'x') << ok << QString(769, 'x');
    QStringList deep;
    // d0 to d32 are 33 keys, so the path is too deep before the value adds any level.
    for (int i = 0; i < 33; ++i)
        deep << QString("d%1").arg(i);
    QTest::newRow("33 levels") << deep.join('/') << ok << QString("/d0/d1");
    // One bad key refuses the whole map: "good" must not be stored either.
    QTest::newRow("bad key inside the value") << QString("k1/r")
                                              << QVariant(QVariantMap{{"good", 1}, {"bad.key", 2}}) << QString("bad.key");
    // In child() a slash separates levels, but in a map key it is refused rather than split.
    QTest::newRow("slash inside a value key") << QString("k1/r") << QVariant(QVariantMap{{"a/b", 1}}) << QString("a/b");
    // The depth counts path and value together: 31 keys in the path, then x and y, make 33 levels.
    QTest::newRow("value nests too deep") << deep.mid(0, 31).join('/')
                                          << QVariant(QVariantMap{{"x", QVariantMap{{"y", 1}}}}) << QString("/x/y");
    // Here the key is fine and the value is not, so the error has to give the full path of the
    // offending leaf.
    QTest::newRow("not a number") << QString("k1/r")
                                  << QVariant(QVariantMap{{"a", 1}, {"n", std::nan("")}}) << QString("/k1/r/n");
    QTest::newRow("infinity") << QString("k1/r") << QVariant(std::numeric_limits<double>::infinity()) << QString("/k1/r");
    QTest::newRow("date has no JSON form") << QString("k1/r") << QVariant(QDateTime::currentDateTime()) << QString("/k1/r");
}

void DatabaseReferenceTest::refusedWritesStoreNothing()
{
    QFETCH(QString, path);
    QFETCH(QVariant, value);
    QFETCH(QString, named);
    DatabaseFixture db;
    const QVariant before = QVariantMap{{"k1", QVariantMap{{"r", "untouched"}}}};
    // Known content to compare with afterwards. Some rows write below k1 or to k1/r itself, so a
    // partial write would show.
    QVERIFY(!db.set(db.root(), before));

    const std::optional<DatabaseError> error = db.set(db.root().child(path), value);
    QVERIFY(error);
    QVERIFY2(error->message.contains(named), qPrintable(error->message));
    QCOMPARE(db.read(db.root()), before);

    // A write without completion is refused the same way (and logged).
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
    // With no completion to take the error, the warning is the sole report, and QTest fails the
    // test if the expected message does not appear.
    db.root().child(path).setValue(value);
    QCOMPARE(db.read(db.root()), before);
}

void DatabaseReferenceTest::refusedPathsCancelReads()
{
    DatabaseFixture db;
    const DatabaseReference bad = db.root().child("Live").child("a.b");
    QString singleError, observeError;
    bool delivered = false;
    // Single and continuous reads both report a refused path through the cancel callback; the
    // value callback must stay silent instead of delivering a null snapshot.
    bad.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &) { delivered = true; },
                           [&](const DatabaseError &e) { singleError = e.message; });
    bad.observe(DataEventType::Value, [&](const DataSnapshot &) { delivered = true; },
                [&](const DatabaseError &e) { observeError = e.message; });
    // Waits for both errors, so the check on delivered comes after both reads have been answered.
    QVERIFY(runMainQueueUntil([&] { return !singleError.isEmpty() && !observeError.isEmpty(); }));
    QVERIFY(!delivered);
    QVERIFY(singleError.contains("\"a.b\""));
    QVERIFY(observeError.contains("\"a.b\""));
}

void DatabaseReferenceTest::addressesWithoutADatabaseAreRefusedByName()
{
    DatabaseFixture db;
    const QString url = "http://127.0.0.1:5055/";
    // Configuring fails with an error that names both the address and the command line option, and
    // leaves the default database as it was.
    const std::optional<DatabaseError> error = Database::configure(url);
    QVERIFY(error);
    QVERIFY(error->message.contains(url));
    QVERIFY(error->message.contains("--database"));
    QCOMPARE(Database::database()->url(), QString("embedded")); // the default stays usable

    // databaseWithURL still gives an object whose references can be used; the refusal arrives as
    // the write's error, with a kind that callers can test.
    const std::optional<DatabaseError> writeError = db.set(Database::databaseWithURL(url)->reference().child("Live/x"), 1);
    QVERIFY(writeError);
    QCOMPARE(writeError->kind, DatabaseError::Kind::Unavailable);

    // The embedded address names the default instance, so both share observers.
    QCOMPARE(Database::databaseWithURL("embedded"), Database::database());
}

void DatabaseReferenceTest::updatesWriteEachChild()
{
    DatabaseFixture db;
    const DatabaseReference photo = db.root().child("Live/p1");
    QCOMPARE(db.set(photo, QVariantMap{{"approve", "0"}, {"message", "hi"}}), std::nullopt);
    // The outer optional tells whether the completion ran, the inner one whether it brought an
    // error. With a single optional, success would look the same as not finished.
    std::optional<std::optional<DatabaseError>> outcome;
    // Each key is a path below the node: "approve" is replaced, "seen/by" creates a nested map,
    // and the null removes "message".
    photo.updateChildValues({{"approve", "1"}, {"seen/by", "moderator"}, {"message", QVariant()}},
                            [&](std::optional<DatabaseError> error) { outcome = error; });
    QVERIFY(runMainQueueUntil([&] { return outcome.has_value(); }));
    QCOMPARE(*outcome, std::nullopt);
    QCOMPARE(db.read(photo), QVariant(QVariantMap{{"approve", "1"}, {"seen", QVariantMap{{"by", "moderator"}}}}));
}

QTEST_GUILESS_MAIN(DatabaseReferenceTest)
#include "test_database_reference.moc"
