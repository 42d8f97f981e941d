#pragma once

#include "RouteListViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DatabaseReference.h"
#include "platform/ui/UITableView.h"

#include <QStringList>
#include <QMap>
#include <memory>
#include <optional>

// The archive: every route this install recorded, newest first; a row opens the route's
// detail, a swipe deletes the route.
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
    // Route key to the route's subtree, as the last read found them. The points of a route are
    // read by its detail, off the main thread, as they stood at that read.
    QMap<QString, DataSnapshot> recordLst;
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
    DatabaseReference routesReference();
    void readRoutes();
    // The read-failure alert, with the database's reason when there is one.
    void showRoutes(const DataSnapshot &snapshot);
};
