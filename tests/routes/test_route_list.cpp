/*
 * Tests the list of saved routes from stored data to row text, alerts and the detail screen, using
 * the real view controllers in an app launched once for the class. A test stores routes, opens the
 * list through openList(), then asks the controller for rows as a table view would and reads the
 * cells' labels. Deletions and failed reads finish later, so those tests run the main queue until
 * the awaited state is reached. The rules for order, titles and row figures are also called
 * directly, without a list. Stored data is shared between tests, so those that list routes store
 * their own first.
 */
#include "RouteArchiveFixture.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListBuilder.h"
#include "routes/RouteListOrder.h"
#include "routes/RouteListTableViewCell.h"
#include "routes/RouteRowFigures.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "support/MessageLog.h"

#include <QFile>
#include <QScopeGuard>

namespace {
// Only Order varies, so points made here share one place, time and speed. That is enough for tests
// that look at keys, rows or speeds; a test that needs distance or duration uses record() instead.
QVariantMap point(int order)
{
    return {{"Order", order}, {"Speed", "10"}, {"Time", "14.06.2024 08:15"}, {"XY", "29.0,41.0"}, {"UnitLabel", "km/h"}};
}

// Order is a number while Speed, Time and XY are text, the forms the point reader accepts. XY
// holds longitude first, so "29.0,41.0" is latitude 41.
QVariantMap record(int order, const char *speed, const char *time, const char *xy)
{
    return {{"Order", order}, {"Speed", speed}, {"Time", time}, {"XY", xy}, {"UnitLabel", "km/h"}};
}

// Two points about 1.11 km and 75 minutes apart, stored out of order.
const QVariantMap TwoPointRoute{{"p1", record(2, "30", "14.06.2024 09:30", "29.0,41.01")},
                                {"p2", record(1, "10", "14.06.2024 08:15", "29.0,41.0")}};

// Builds the cell through the controller instead of looking for one on screen, so the row need not
// be visible. A cell of another type gives an empty text, which fails the caller's comparison
// without a null access.
QString shownFigures(RouteListViewController *list, int row)
{
    auto *cell = qobject_cast<RouteListTableViewCell *>(list->cellForRow(list->tableView, row));
    return cell ? cell->recordDetailLabel->text() : QString();
}

// Goes by the controller's own row count, so a missing or surplus row shows up as a list of
// another length. A cell of the wrong type leaves an empty title in its place and keeps later rows
// in position.
QStringList shownTitles(RouteListViewController *list)
{
    QStringList titles;
    for (int row = 0; row < list->numberOfRows(list->tableView); ++row) {
        auto *cell = qobject_cast<RouteListTableViewCell *>(list->cellForRow(list->tableView, row));
        titles << (cell ? cell->recordTitleLabel->text() : QString());
    }
    return titles;
}

// The message is a label named "emptyMessage" inside the table's background view. Without a
// background or such a label the result is empty, so a caller can compare the text directly.
QString emptyMessage(UITableView *table)
{
    UIView *background = table->backgroundView();
    auto *label = background ? background->findChild<UILabel *>(QStringLiteral("emptyMessage")) : nullptr;
    return label ? label->text() : QString();
}
}

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. A row is a complete run of its test, with cleanup()
// after it.
class RouteListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_app.launch()); }
    // Runs after a failed test too, so a list or detail screen left on the navigation stack does
    // not carry over into the next one.
    void cleanup() { m_app.popToMap(); }
    void newestFirst_data();
    void newestFirst();
    void titleRule_data();
    void titleRule();
    void emptyArchiveShowsTheMessage();
    void listsRoutesNewestFirstWithTheirTitles();
    void deletingRemovesExactlyThatRoute_data();
    void deletingRemovesExactlyThatRoute();
    void failedDeleteKeepsTheListAndSaysSo();
    void failedReadHidesTheOverlayAndSaysSo();
    void routeWithoutSummaryIsSummarisedAndStored();
    void storedSummaryIsWhatTheRowShows_data();
    void storedSummaryIsWhatTheRowShows();
    void rowFigures_data();
    void rowFigures();
    void openingARouteHandsItToTheDetail_data();
    void openingARouteHandsItToTheDetail();

private:
    // Gives null when the list could not be shown. A QVERIFY in here could not return from the
    // calling test, so callers must check the pointer themselves before using it.
    RouteListViewController *openList()
    {
        RouteListViewController *list = RouteListBuilder::make();
        return m_app.show(list) ? list : nullptr;
    }

    // One fixture serves the whole class: the app is launched in initTestCase() and its navigation
    // stack and stored data pass from one test to the next.
    RouteArchiveFixture m_app;
};

void RouteListTest::newestFirst_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("sorted");
    // The two times are 86400 seconds apart, exactly one day, and the later key must move to the
    // front.
    QTest::newRow("later start first") << QStringList{"1718352000-a", "1718438400-b"}
                                       << QStringList{"1718438400-b", "1718352000-a"};
    // Text order, not number order: a nine-digit time goes by its first digit.
    QTest::newRow("nine digits by first digit") << QStringList{"1718352000-a", "999999999-old", "2000000000-c"}
                                                << QStringList{"999999999-old", "2000000000-c", "1718352000-a"};
    // The second text takes four UTF-8 bytes, so QString holds it as a surrogate pair, whose units
    // are lower than the single unit of the first text. Comparing unit by unit would put the first
    // text in front; comparing code points puts the second there, as expected.
    QTest::newRow("code points past surrogates") << QStringList{QString::fromUtf8("\xef\xbc\xa1"), QString::fromUtf8("\xf0\x9f\x9a\x97")}
                                                 << QStringList{QString::fromUtf8("\xf0\x9f\x9a\x97"), QString::fromUtf8("\xef\xbc\xa1")};
}

void RouteListTest::newestFirst()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, sorted);
    QCOMPARE(RouteListOrder::newestFirst(keys), sorted);
}

void RouteListTest::titleRule_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    // Together the rows describe one rule: cut the key at underscores, drop empty pieces and show
    // the second piece, or the whole key if there are fewer than two. "1718352000_Trip_x" gives
    // "1718352000", "Trip" and "x", so "Trip" is shown; "_Trip" leaves a single piece and stays
    // whole.
    QTest::newRow("recorder's form shown whole") << "1718352000-Morning drive" << "1718352000-Morning drive";
    QTest::newRow("time_name_suffix shows the name") << "1718352000_Trip_x" << "Trip";
    QTest::newRow("leading underscore, one word, whole") << "_Trip" << "_Trip";
    QTest::newRow("doubled underscores skipped") << "1718352000__Trip" << "Trip";
    QTest::newRow("only underscores whole") << "___" << "___";
    QTest::newRow("empty") << "" << "";
}

void RouteListTest::titleRule()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    QCOMPARE(RouteListOrder::title(key), title);
}

void RouteListTest::emptyArchiveShowsTheMessage()
{
    // An invalid QVariant stores no routes at all, which differs from storing a route that has no
    // points.
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariant()));
    RouteListViewController *list = openList();
    QVERIFY(list);
    QCOMPARE(list->numberOfRows(list->tableView), 0);
    QCOMPARE(emptyMessage(list->tableView), QStringLiteral("Your route will be in here"));
    QVERIFY(!list->tableView->separatorsShown());
    QCOMPARE(list->navigationItem()->title(), QStringLiteral("Detail"));
}

void RouteListTest::listsRoutesNewestFirstWithTheirTitles()
{
    // The keys are given out of order and mix both key forms. Text order puts "999999999" first
    // because 9 is above 1; the other two first differ at their fifth digit, 4 against 3.
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{
        {"1718352000-Morning", QVariantMap{{"p1", point(1)}}},
        {"1718438400_Evening_x", QVariantMap{{"p1", point(1)}}},
        {"999999999-Old", QVariantMap{{"p1", point(1)}}},
    }));
    RouteListViewController *list = openList();
    QVERIFY(list);
    // recordListTitle holds the full keys, which deleting and opening need, while the shortened
    // titles appear only in the cells.
    QCOMPARE(list->recordListTitle,
             QStringList({"999999999-Old", "1718438400_Evening_x", "1718352000-Morning"}));
    QCOMPARE(shownTitles(list), QStringList({"999999999-Old", "Evening", "1718352000-Morning"}));
    // The empty message lives in the background view, so a list with rows must have none.
    QVERIFY(list->tableView->backgroundView() == nullptr);
    auto *cell = qobject_cast<RouteListTableViewCell *>(list->cellForRow(list->tableView, 0));
    QCOMPARE(cell->recordNameLabel->text(), QStringLiteral("Record Name"));
}

void RouteListTest::deletingRemovesExactlyThatRoute_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left"); // newest first, as listed
    QTest::newRow("the only route") << QStringList{"1718352000-Only"} << 0 << QStringList();
    // Listed newest first the routes are Third, Second, First, so row 1 is Second. Taking the row
    // as an index into the stored order would hit the same route here, but the expected remainder
    // also fixes the order of the other two.
    QTest::newRow("the middle of three")
        << QStringList{"1718352000-First", "1718438400-Second", "1718524800-Third"} << 1
        << QStringList{"1718524800-Third", "1718352000-First"};
}

void RouteListTest::deletingRemovesExactlyThatRoute()
{
    QFETCH(QStringList, stored);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QVariantMap tree;
    for (const QString &key : stored)
        tree.insert(key, QVariantMap{{"p1", point(1)}});
    QVERIFY(RouteArchiveFixture::storeRoutes(tree));
    RouteListViewController *list = openList();
    QVERIFY(list);
    QCOMPARE(list->numberOfRows(list->tableView), stored.size());
    QVERIFY(list->canEditRow(list->tableView, row));
    list->commitDelete(list->tableView, row);
    // The deletion completes after commitDelete() has returned, so the test waits for the list's
    // own data to shrink before looking at titles and storage.
    QVERIFY(runMainQueueUntil([&] { return list->recordLst.size() == left.size(); }));
    QVERIFY(RouteArchiveFixture::settle(list));
    QCOMPARE(list->recordListTitle, left);
    QCOMPARE(list->numberOfRows(list->tableView), left.size());
    QStringList storedLeft = RouteArchiveFixture::storedRouteKeys();
    QStringList expectedLeft = left;
    // Storage is compared as a set of keys: both sides are sorted, since the order in which the
    // database returns them is not under test.
    storedLeft.sort();
    expectedLeft.sort();
    QCOMPARE(storedLeft, expectedLeft);
    // The summaries the list wrote went with their routes.
    QCOMPARE(RouteArchiveFixture::storedValue(RouteArchiveFixture::summaries()).toMap().keys(), expectedLeft);
    if (left.isEmpty())
        QCOMPARE(emptyMessage(list->tableView), QStringLiteral("Your route will be in here"));
}

void RouteListTest::routeWithoutSummaryIsSummarisedAndStored()
{
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{{"1718352000-Trip", TwoPointRoute}}));
    RouteListViewController *list = openList();
    QVERIFY(list);
    // Nothing is waited for between opening the list and this read, so the test relies on
    // openList() returning only once the summary has been stored.
    const QVariant stored = RouteArchiveFixture::storedValue(RouteArchiveFixture::summaries().child("1718352000-Trip"));
    const std::optional<RouteSummary> summary = RouteSummary::fromValue(stored);
    QVERIFY(summary);
    // The points lie 0.01 degrees of latitude apart, about 1111 m. Speeds 10 and 30 average to 20,
    // and start and end follow Order although "p1" holds the later point.
    QCOMPARE(summary->points, 2);
    QCOMPARE(qRound(summary->distanceMetres), 1111);
    QCOMPARE(summary->startTime, QStringLiteral("14.06.2024 08:15"));
    QCOMPARE(summary->endTime, QStringLiteral("14.06.2024 09:30"));
    QCOMPARE(summary->minSpeed, 10);
    QCOMPARE(summary->avgSpeed(), 20);
    QCOMPARE(summary->maxSpeed, 30);
    QCOMPARE(summary->unit, QStringLiteral("km/h"));
    // Only the end of the text is compared; the form of the date in front is covered by
    // rowFigures().
    QVERIFY2(shownFigures(list, 0).endsWith(QStringLiteral(" · 1.11 km · 1 h 15 min")), qPrintable(shownFigures(list, 0)));
}

// The list shows a stored summary as it stands, without reading the points behind it; one that
// does not read as a summary is built again from the points and replaced.
void RouteListTest::storedSummaryIsWhatTheRowShows_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("distance");
    // The stored 5000 m deliberately disagrees with the points, which are about 1.11 km apart, so
    // the distance shown reveals which source the row used.
    QTest::newRow("whole summary") << QVariant(QVariantMap{{"Points", 2}, {"Distance", 5000.0}, {"StartTime", "14.06.2024 08:15"},
                                                           {"EndTime", "14.06.2024 08:45"}, {"MinSpeed", 1}, {"AvgSpeed", 2},
                                                           {"MaxSpeed", 3}, {"UnitLabel", "km/h"}})
                                   << "5.00 km";
    QTest::newRow("distance missing") << QVariant(QVariantMap{{"Points", 2}, {"StartTime", "14.06.2024 08:15"},
                                                              {"EndTime", "14.06.2024 08:45"}, {"MinSpeed", 1}, {"AvgSpeed", 2},
                                                              {"MaxSpeed", 3}, {"UnitLabel", "km/h"}})
                                      << "1.11 km";
    QTest::newRow("not a map") << QVariant(QStringLiteral("summary")) << "1.11 km";
}

void RouteListTest::storedSummaryIsWhatTheRowShows()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, distance);
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{{"1718352000-Trip", TwoPointRoute}}));
    QVERIFY(RouteArchiveFixture::store(RouteArchiveFixture::summaries().child("1718352000-Trip"), stored));
    RouteListViewController *list = openList();
    QVERIFY(list);
    // With a separator required on both sides, the distance has to be the complete middle figure
    // and cannot match as part of a longer number.
    QVERIFY2(shownFigures(list, 0).contains(QStringLiteral(" · ") + distance + QStringLiteral(" · ")), qPrintable(shownFigures(list, 0)));
    // Whichever row ran, storage must now hold a readable summary: the first was one already, and
    // the other two must have been replaced.
    const QVariant now = RouteArchiveFixture::storedValue(RouteArchiveFixture::summaries().child("1718352000-Trip"));
    QVERIFY(RouteSummary::fromValue(now));
}

void RouteListTest::rowFigures_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("endTime");
    QTest::addColumn<QString>("figures");
    QTest::newRow("en km") << "en" << "km/h" << "14.06.2024 09:30" << "6/14/24 8:15 AM · 1.25 km · 1 h 15 min";
    // The 1250 m are about 0.777 miles, which rounds to 0.78. The unit of speed alone decides
    // between kilometres and miles.
    QTest::newRow("en miles") << "en" << "mph" << "14.06.2024 09:30" << "6/14/24 8:15 AM · 0.78 mi · 1 h 15 min";
    QTest::newRow("tr km") << "tr" << "km/h" << "14.06.2024 09:30" << "14.06.2024 08:15 · 1,25 km · 1 sa 15 dk";
    // From 08:15 to 10:20 on the next day is 26 h 5 min; the hours run on past 24 and no days are
    // shown.
    QTest::newRow("over a day") << "en" << "km/h" << "15.06.2024 10:20" << "6/14/24 8:15 AM · 1.25 km · 26 h 5 min";
    // Without a readable end the duration disappears together with its separator, and the other
    // two figures stay.
    QTest::newRow("end unreadable") << "en" << "km/h" << "later" << "6/14/24 8:15 AM · 1.25 km";
}

void RouteListTest::rowFigures()
{
    QFETCH(QString, language);
    QFETCH(QString, unit);
    QFETCH(QString, endTime);
    QFETCH(QString, figures);
    const QString before = Bundle::main().language();
    // The language belongs to the shared main bundle, and a failing QCOMPARE returns at once, so a
    // guard puts it back on each way out.
    const auto restore = qScopeGuard([before] { Bundle::main().setLanguage(before); });
    Bundle::main().setLanguage(language);
    RouteSummary summary;
    summary.points = 2;
    summary.distanceMetres = 1250;
    summary.startTime = QStringLiteral("14.06.2024 08:15");
    summary.endTime = endTime;
    QCOMPARE(routeRowFigures(summary, unit), figures);
    // A summary without points gives no text at all, not a row of zeros.
    QCOMPARE(routeRowFigures(RouteSummary(), unit), QString());
}

void RouteListTest::failedDeleteKeepsTheListAndSaysSo()
{
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{{"1718352000-Kept", QVariantMap{{"p1", point(1)}}}}));
    RouteListViewController *list = openList();
    QVERIFY(list);
    // A key the database refuses makes the removal fail.
    list->recordListTitle = QStringList{"refused.key"};
    // Capturing starts before the deletion so that the logged error is not missed.
    MessageLog log;
    list->commitDelete(list->tableView, 0);
    QVERIFY(runMainQueueUntil([list] { return list->presentedViewController() != nullptr; }));
    QVERIFY(qobject_cast<UIAlertController *>(list->presentedViewController()));
    QVERIFY(log.contains(QStringLiteral("error ")));
    // Only recordListTitle was swapped for the refused key, so recordLst still has its one entry,
    // and a failed deletion must leave it there.
    QCOMPARE(list->recordLst.size(), 1);
    list->dismissViewControllerAnimated(false);
}

void RouteListTest::failedReadHidesTheOverlayAndSaysSo()
{
    // A data directory whose database file is not a database: every read fails.
    TestDataDirectory broken;
    // Locals are destroyed in reverse order, so this runs before the broken directory goes. The
    // path is set back first, so that configure() then works on the fixture's directory.
    const auto restore = qScopeGuard([this] {
        DataDirectory::setPath(m_app.app.data.path());
        Database::configure(QStringLiteral("embedded"));
    });
    QFile file(broken.dir.filePath(QStringLiteral("database.sqlite")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // These bytes lack the header that SQLite expects at the start of a database file. configure()
    // below still succeeds, and the failure appears only when the list reads.
    file.write(QByteArray(4096, 'x'));
    file.close();
    QVERIFY(Database::configure(QStringLiteral("embedded")));

    // The list is pushed by hand instead of through openList(), because what this test waits for
    // is the alert.
    RouteListViewController *list = RouteListBuilder::make();
    m_app.navigation->pushViewController(list, false);
    list->loadViewIfNeeded();
    QVERIFY(runMainQueueUntil([list] { return list->presentedViewController() != nullptr; }));
    auto *alert = qobject_cast<UIAlertController *>(list->presentedViewController());
    QVERIFY(alert);
    // Only the opening sentence is fixed, so text may follow it in the message.
    QVERIFY(alert->message().startsWith(QStringLiteral("Your routes could not be read.")));
    QVERIFY(RouteArchiveFixture::settle(list));
    QCOMPARE(list->numberOfRows(list->tableView), 0);
    list->dismissViewControllerAnimated(false);
}

void RouteListTest::openingARouteHandsItToTheDetail_data()
{
    QTest::addColumn<QVariant>("route");
    QTest::addColumn<QString>("maxSpeed");
    QTest::newRow("points") << QVariant(QVariantMap{{"p1", point(1)}, {"p2", point(2)}}) << "10";
    // A route stored as plain text has no points, yet its detail still opens and shows 0 with the
    // default unit km/h.
    QTest::newRow("plain value") << QVariant(QStringLiteral("not a route")) << "0";
}

void RouteListTest::openingARouteHandsItToTheDetail()
{
    QFETCH(QVariant, route);
    QFETCH(QString, maxSpeed);
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{{"1718352000-Pick", route}}));
    RouteListViewController *list = openList();
    QVERIFY(list);
    list->didSelectRow(list->tableView, 0);
    // The detail is on the stack as soon as didSelectRow() returns, but its figures need the
    // settle() below.
    auto *detail = qobject_cast<RouteDetailViewController *>(m_app.navigation->topViewController());
    QVERIFY(detail);
    // The detail receives the route's full key, not the title its row shows.
    QCOMPARE(detail->route.key(), QStringLiteral("1718352000-Pick"));
    QVERIFY(RouteArchiveFixture::settle(detail));
    QCOMPARE(detail->maxSpeedLabel->text(), maxSpeed);
    QCOMPARE(detail->maxSpeedUnitLabel->text(), QStringLiteral("km/h"));
}

// QTEST_MAIN creates an application object with GUI support, which the screens under test need.
QTEST_MAIN(RouteListTest)
#include "test_route_list.moc"
