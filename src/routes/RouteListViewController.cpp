#include "RouteListViewController.h"

#include "RouteDetailBuilder.h"
#include "RouteDetailViewController.h"
#include "RouteListOrder.h"
#include "RouteListTableViewCell.h"
#include "RouteReadFailureAlert.h"
#include "RouteRowFigures.h"
#include "screenkit/InstallKey.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/StoredNames.h"
#include "screenkit/UtilsClass.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QDebug>
#include <QPointer>

namespace {
constexpr double RowHeight = 94;
}

RouteListViewController::RouteListViewController(QObject *parent)
    : BaseViewController(parent),
      tableView(outlet<UITableView>(QStringLiteral("tableView")))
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

DatabaseReference RouteListViewController::installReference()
{
    ref = Database::database()->reference();
    return ref->child(InstallKey::value());
}

void RouteListViewController::readRoutes()
{
    showLoadingOverlay(this);
    QPointer<RouteListViewController> self(this);
    installReference()
        .child(DatabaseNames::RouteSummaries)
        .observeSingleEvent(
            DataEventType::Value,
            [self](const DataSnapshot &stored) {
                if (!self)
                    return;
                // A summary that does not read is built again, as if it were missing.
                QMap<QString, RouteSummary> summaries;
                for (const DataSnapshot &summary : stored.children()) {
                    if (std::optional<RouteSummary> read = RouteSummary::fromValue(summary.value()))
                        summaries.insert(summary.key(), *read);
                }
                self->readRouteKeys(std::move(summaries));
            },
            // Without this the overlay would stay over the list for good.
            [self](const DatabaseError &error) {
                if (self)
                    self->failRead(error);
            });
}

// The routes themselves decide which rows there are: a summary whose route is gone lists nothing.
void RouteListViewController::readRouteKeys(QMap<QString, RouteSummary> stored)
{
    QPointer<RouteListViewController> self(this);
    installReference()
        .child(DatabaseNames::RouteList)
        .observeSingleEventWithChildrenOnDemand(
            [self, stored = std::move(stored)](const DataSnapshot &routes) {
                if (self)
                    self->summariseMissing(routes, stored);
            },
            [self](const DatabaseError &error) {
                if (self)
                    self->failRead(error);
            });
}

void RouteListViewController::summariseMissing(const DataSnapshot &routes, QMap<QString, RouteSummary> known)
{
    QStringList missing;
    for (const DataSnapshot &route : routes.children()) {
        if (!known.contains(route.key()))
            missing.append(route.key());
    }
    if (missing.isEmpty()) {
        showRoutes(routes, std::move(known));
        return;
    }
    QPointer<RouteListViewController> self(this);
    DispatchQueue::global().async([self, routes, missing, known = std::move(known)]() mutable {
        QMap<QString, RouteSummary> built;
        for (const QString &key : missing) {
            const SnapshotSource::Loaded loaded = routes.childSnapshot(key).load();
            if (!loaded.error)
                built.insert(key, RouteSummary::ofRecords(loaded.value));
        }
        DispatchQueue::main().async([self, routes, built = std::move(built), known = std::move(known)]() mutable {
            if (!self)
                return;
            const DatabaseReference stored = self->installReference().child(DatabaseNames::RouteSummaries);
            for (auto summary = built.cbegin(); summary != built.cend(); ++summary) {
                stored.child(summary.key()).setValue(summary->toValue());
                known.insert(summary.key(), summary.value());
            }
            self->showRoutes(routes, std::move(known));
        });
    });
}

void RouteListViewController::showRoutes(const DataSnapshot &routes, QMap<QString, RouteSummary> known)
{
    // A leaf or a missing node has no children: an empty archive.
    QMap<QString, DataSnapshot> listed;
    for (const DataSnapshot &route : routes.children())
        listed.insert(route.key(), route);
    recordListTitle = RouteListOrder::newestFirst(listed.keys());
    recordLst = listed;
    summaries = std::move(known);
    tableView->reloadData();
    hideLoadingOverlay(this);
}

void RouteListViewController::failRead(const DatabaseError &error)
{
    hideLoadingOverlay(this);
    showRouteReadFailure(this, error);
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
    auto *cell =
        qobject_cast<RouteListTableViewCell *>(table->dequeueReusableCell(RouteListTableViewCell::ReuseIdentifier));
    if (!cell)
        return new UITableViewCell(QString());
    const QString key = recordListTitle.value(row);
    cell->recordTitleLabel->setText(RouteListOrder::title(key));
    const QString unit = UserDefaults::standard().string(DefaultsKeys::SpeedUnit).value_or(QStringLiteral("km/h"));
    cell->recordDetailLabel->setText(routeRowFigures(summaries.value(key), unit));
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
    // The points and the summary go together: a summary left alone would be summarising nothing.
    const QString key = recordListTitle.value(row);
    const QVariantMap removal{{DatabaseNames::RouteList + u'/' + key, QVariant()},
                              {DatabaseNames::RouteSummaries + u'/' + key, QVariant()}};
    QPointer<RouteListViewController> self(this);
    installReference().updateChildValues(removal, [self](std::optional<DatabaseError> error) {
        if (!self)
            return;
        if (!error) {
            self->readRoutes();
            return;
        }
        qWarning().noquote() << "error " + error->message;
        UtilsClass::shared().showAlert(self, localized(QStringLiteral("Alert")),
                                       localized(QStringLiteral("The route could not be deleted.")) + u'\n' +
                                           error->message,
                                       localized(QStringLiteral("Ok")));
    });
}
