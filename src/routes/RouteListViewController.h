#pragma once

#include "RouteListViewModel.h"
#include "screenkit/BaseViewController.h"
#include "screenkit/RouteSummary.h"
#include "platform/database/DatabaseReference.h"
#include "platform/ui/UITableView.h"

#include <QStringList>
#include <QMap>
#include <memory>
#include <optional>

// The archive: every route this install recorded, newest first, each with when it started, how
// far and how long it went; a row opens the route's detail, a swipe deletes the route. It reads
// the routes' summaries and, where that costs no points, their keys; a route stored without a
// summary is summarised from its points once, and the summary stored.
class RouteListViewController : public BaseViewController,
                                public RouteListViewModelDelegate,
                                public UITableViewDataSource,
                                public UITableViewDelegate
{
    Q_OBJECT
public:
    explicit RouteListViewController(QObject *parent = nullptr);

    UITableView *tableView;
    std::optional<DatabaseReference> ref;
    // Route key to the route's subtree, as the last read of the keys found them (none when the
    // list went by the summaries). The points of a route are read by its detail, off the main
    // thread, as they stood at that read.
    QMap<QString, DataSnapshot> recordLst;
    // Route key to the route's summary; a route whose points could not be read has none.
    QMap<QString, RouteSummary> summaries;
    QStringList recordListTitle;
    std::unique_ptr<RouteListViewModelProtocol> viewModel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRows(UITableView *table) override;
    UIReusableCell *cellForRow(UITableView *table, int row) override;
    bool canEditRow(UITableView *, int) override { return true; }
    void commitDelete(UITableView *table, int row) override;
    void didSelectRow(UITableView *table, int row) override;
    double heightForRow(UITableView *table, int row) override;

private:
    DatabaseReference installReference();
    void readRoutes();
    void listRoutes(QMap<QString, RouteSummary> stored);
    void readRouteKeys(QMap<QString, RouteSummary> stored);
    // Summarises, off the main thread, the routes that have no stored summary, and stores them.
    void summariseMissing(const DataSnapshot &routes, QMap<QString, RouteSummary> known);
    void noteSummaries(bool everyRouteSummarised);
    void showReadRoutes(const DataSnapshot &routes, QMap<QString, RouteSummary> known, bool everyRouteSummarised);
    void showRoutes(const QStringList &keys, QMap<QString, DataSnapshot> read, QMap<QString, RouteSummary> known);
    void openDetail(const QString &key, const DataSnapshot &route);
    // Hides the overlay and shows the read-failure alert, with the database's reason.
    void failRead(const DatabaseError &error);
};
