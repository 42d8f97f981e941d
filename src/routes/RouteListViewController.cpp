#include "RouteListViewController.h"

#include "RouteDetailBuilder.h"
#include "RouteDetailViewController.h"
#include "RouteListOrder.h"
#include "RouteListTableViewCell.h"
#include "RouteReadFailureAlert.h"
#include "screenkit/InstallKey.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/StoredNames.h"
#include "screenkit/UtilsClass.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QDebug>
#include <QPointer>

namespace {
constexpr double RowHeight = 72;
}

RouteListViewController::RouteListViewController(QObject *parent)
    : BaseViewController(parent), tableView(outlet<UITableView>(QStringLiteral("tableView")))
{
    // The layout connects the table to this screen and holds its one prototype cell.
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->registerCell(RouteListTableViewCell::ReuseIdentifier, [] { return new RouteListTableViewCell; });
}

void RouteListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Q_ASSERT(viewModel);
    navigationItem()->setTitle(localized(QStringLiteral("Detail")));
    setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QStringLiteral("Next"));
    readRoutes();
}

void RouteListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

DatabaseReference RouteListViewController::routesReference()
{
    ref = Database::database()->reference();
    return ref->child(InstallKey::value()).child(DatabaseNames::RouteList);
}

void RouteListViewController::readRoutes()
{
    showLoadingOverlay(this);
    QPointer<RouteListViewController> self(this);
    routesReference().observeSingleEventWithChildrenOnDemand(
        [self](const DataSnapshot &snapshot) {
            if (self)
                self->showRoutes(snapshot);
        },
        // Without this the overlay would stay over the list for good.
        [self](const DatabaseError &error) {
            if (!self)
                return;
            hideLoadingOverlay(self);
            showRouteReadFailure(self, error);
        });
}

void RouteListViewController::showRoutes(const DataSnapshot &snapshot)
{
    // A leaf or a missing node has no children: an empty archive.
    QMap<QString, DataSnapshot> routes;
    for (const DataSnapshot &route : snapshot.children())
        routes.insert(route.key(), route);
    recordListTitle = RouteListOrder::newestFirst(routes.keys());
    recordLst = routes;
    tableView->reloadData();
    hideLoadingOverlay(this);
}

int RouteListViewController::numberOfRows(UITableView *table)
{
    table->setSeparatorsShown(false);
    if (recordLst.isEmpty())
        table->setEmptyMessage(QString(), localized(QStringLiteral("Your route will be in here")));
    else
        table->setBackgroundView(nullptr);
    return static_cast<int>(recordLst.size());
}

UIReusableCell *RouteListViewController::cellForRow(UITableView *table, int row)
{
    auto *cell = qobject_cast<RouteListTableViewCell *>(table->dequeueReusableCell(RouteListTableViewCell::ReuseIdentifier));
    if (!cell)
        return new UITableViewCell(QString());
    cell->recordTitleLabel->setText(RouteListOrder::title(recordListTitle.value(row)));
    return cell;
}

double RouteListViewController::heightForRow(UITableView *, int)
{
    return RowHeight;
}

void RouteListViewController::didSelectRow(UITableView *, int row)
{
    const QString key = recordListTitle.value(row);
    RouteDetailViewController *detail = RouteDetailBuilder::make(recordLst.value(key));
    detail->routeName = RouteListOrder::title(key);
    viewModel->delegate->showViewController(detail, nullptr);
}

void RouteListViewController::commitDelete(UITableView *, int row)
{
    // An empty key would address the whole route list.
    if (row < 0 || row >= recordListTitle.size())
        return;
    QPointer<RouteListViewController> self(this);
    routesReference().child(recordListTitle.value(row)).removeValue([self](std::optional<DatabaseError> error) {
        if (!self)
            return;
        if (!error) {
            self->readRoutes();
            return;
        }
        qWarning().noquote() << "error " + error->message;
        UtilsClass::shared().showAlert(self, localized(QStringLiteral("Alert")),
                                       localized(QStringLiteral("The route could not be deleted.")) + u'\n'
                                           + error->message,
                                       localized(QStringLiteral("Ok")));
    });
}
