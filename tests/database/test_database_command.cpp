/*
 * Runs the database command in-process with string streams in place of the terminal, so status,
 * output and error text can be checked together. Each data row builds its own DatabaseFixture
 * first, which configures the default database that the command then works on. One test sends
 * values through set, get and remove; the other feeds in bad arguments and checks that a value
 * stored beforehand survives.
 */
#include "DatabaseFixture.h"
#include "app/cli/DatabaseCommand.h"

// `tachora db get|set|remove` on the default database: JSON in and out, and one-line errors
// with a non-zero status for bad input, leaving the data untouched.
class DatabaseCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void setGetRemoveRoundTrip_data();
    void setGetRemoveRoundTrip();
    void badInputFailsWithOneLine_data();
    void badInputFailsWithOneLine();

private:
    struct Result
    {
        int status;
        QString out;
        QString err;
    };
    static Result run(const QStringList &arguments)
    {
        Result result{0, {}, {}};
        QTextStream out(&result.out), err(&result.err);
        result.status = runDatabaseCommand(arguments, out, err);
        return result;
    }
};

void DatabaseCommandTest::setGetRemoveRoundTrip_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("printed");
    // Besides the sorting, the null member vanishes: c is not in the printed object.
    QTest::newRow("object, keys sorted") << R"({"b":1,"a":{"y":"t","x":2.5},"c":null})"
                                         << R"({"a":{"x":2.5,"y":"t"},"b":1})";
    QTest::newRow("text") << R"("Morning drive ü")" << R"("Morning drive ü")";
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would print
    // 9007199254740992.
    QTest::newRow("integer") << "9007199254740993" << "9007199254740993";
    QTest::newRow("boolean") << "true" << "true";
    QTest::newRow("null removes") << "null" << "null";
}

void DatabaseCommandTest::setGetRemoveRoundTrip()
{
    QFETCH(QString, json);
    QFETCH(QString, printed);
    DatabaseFixture db;

    const Result set = run({"set", "k1/RecordList/1718352000-Trip", json});
    QCOMPARE(set.err, QString());
    QCOMPARE(set.status, 0);
    // Read back with a leading slash though it was written without one: both spellings must name
    // the same place.
    QCOMPARE(run({"get", "/k1/RecordList/1718352000-Trip"}).out, printed + "\n");

    // Removing the ancestor k1 must take the record beneath it along; reading the missing path
    // then prints null and still succeeds.
    QCOMPARE(run({"remove", "k1"}).status, 0);
    const Result afterRemove = run({"get", "k1/RecordList/1718352000-Trip"});
    QCOMPARE(afterRemove.status, 0);
    QCOMPARE(afterRemove.out, QString("null\n"));
}

void DatabaseCommandTest::badInputFailsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A fragment the error line must contain, so that the message points at the actual fault.
    // Status 1 goes with refused input, 2 with wrong usage.
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("status");
    QTest::newRow("bad JSON") << QStringList{"set", "k1", "{\"a\":"} << "{\"a\":" << 1;
    QTest::newRow("two values") << QStringList{"set", "k1", "1,2"} << "1,2" << 1;
    // A long value is quoted only in part: the line stays readable.
    QTest::newRow("long bad JSON") << QStringList{"set", "k1", "{\"a\":\"" + QString(100000, 'x')}
                                   << "(100006 characters)" << 1;
    QTest::newRow("refused key in the path") << QStringList{"set", "k1/a.b", "1"} << "a.b" << 1;
    QTest::newRow("refused key in the value") << QStringList{"set", "k1", R"({"$x":1})"} << "$x" << 1;
    // The raw string keeps the backslash, so the command itself decodes the escape into half a
    // surrogate pair, which has no UTF-8 form.
    QTest::newRow("lone surrogate in text") << QStringList{"set", "k1", R"("Trip \ud800")"} << "not valid UTF-8" << 1;
    // The message gives the place inside the value: a/1 is the second element of the array a.
    QTest::newRow("lone surrogate inside")
        << QStringList{"set", "k1", R"({"a":["ok","\udc00x"]})"} << "not valid UTF-8 at a/1" << 1;
    QTest::newRow("refused key on get") << QStringList{"get", "k1/a[0]"} << "a[0]" << 1;
    QTest::newRow("no verb") << QStringList{} << "usage" << 2;
    QTest::newRow("unknown verb") << QStringList{"put", "k1", "1"} << "usage" << 2;
    QTest::newRow("set without value") << QStringList{"set", "k1"} << "usage" << 2;
}

void DatabaseCommandTest::badInputFailsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(int, status);
    DatabaseFixture db;
    // set returns an optional error, so the negation means the write succeeded.
    QVERIFY(!db.set(db.root().child("k1"), "kept"));

    const Result result = run(arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, QString());
    // One newline in all, together with the endsWith check below, means exactly one complete line.
    QCOMPARE(result.err.count('\n'), 1);
    // The long row passes 6 characters of JSON opening plus 100000 x's, hence its 100006; quoting
    // it whole would break this limit.
    QVERIFY2(result.err.size() < 300, qPrintable(result.err.left(300)));
    QVERIFY2(result.err.endsWith('\n') && result.err.contains(named), qPrintable(result.err));
    // Compares the whole tree from the root, so a stray write under another key fails too.
    QCOMPARE(db.read(db.root()), QVariant(QVariantMap{{"k1", "kept"}}));
}

QTEST_GUILESS_MAIN(DatabaseCommandTest)
#include "test_database_command.moc"
