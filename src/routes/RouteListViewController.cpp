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
                self->listRoutes(std::move(summaries));
            },
            // Without this the overlay would stay over the list for good.
            [self](const DatabaseError &error) {
                if (self)
                    self->failRead(error);
            });
}

// A local store lists the routes' keys without their points, so there the routes themselves
// decide which rows there are, and a summary whose route is gone lists nothing. A hosted
// database would send every point of every route with the keys: there, once every route of
// this installation has had its summary stored, the summaries alone say which routes there are
// (a recording stores its route's summary with its first point, an import with its points).
void RouteListViewController::listRoutes(QMap<QString, RouteSummary> stored)
{
    if (!Database::database()->readsChildrenOnDemand()
        && UserDefaults::standard().string(DefaultsKeys::RoutesSummarised) == InstallKey::value()) {
        const QStringList keys = stored.keys();
        showRoutes(keys, {}, std::move(stored));
        return;
    }
    readRouteKeys(std::move(stored));
}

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
        showReadRoutes(routes, std::move(known), true);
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
        const bool everyRouteSummarised = built.size() == missing.size();
        DispatchQueue::main().async([self, routes, built = std::move(built), known = std::move(known),
                                     everyRouteSummarised]() mutable {
            if (!self)
                return;
            const DatabaseReference stored = self->installReference().child(DatabaseNames::RouteSummaries);
            for (auto summary = built.cbegin(); summary != built.cend(); ++summary) {
                stored.child(summary.key()).setValue(summary->toValue());
                known.insert(summary.key(), summary.value());
            }
            self->showReadRoutes(routes, std::move(known), everyRouteSummarised);
        });
    });
}

void RouteListViewController::showReadRoutes(const DataSnapshot &routes, QMap<QString, RouteSummary> known,
                                             bool everyRouteSummarised)
{
    // A leaf or a missing node has no children: an empty archive.
    QMap<QString, DataSnapshot> listed;
    for (const DataSnapshot &route : routes.children())
        listed.insert(route.key(), route);
    noteSummaries(everyRouteSummarised);
    showRoutes(listed.keys(), listed, std::move(known));
}

// Over a hosted database, the note that every route of this installation has its summary lets
// the next list go by the summaries alone. A local store lists the keys for nothing: no note.
void RouteListViewController::noteSummaries(bool everyRouteSummarised)
{
    if (Database::database()->readsChildrenOnDemand())
        return;
    UserDefaults &defaults = UserDefaults::standard();
    const bool noted = defaults.string(DefaultsKeys::RoutesSummarised) == InstallKey::value();
    if (everyRouteSummarised && !noted)
        defaults.setString(DefaultsKeys::RoutesSummarised, InstallKey::value());
    else if (!everyRouteSummarised && noted)
        defaults.remove(DefaultsKeys::RoutesSummarised);
}

void RouteListViewController::showRoutes(const QStringList &keys, QMap<QString, DataSnapshot> read,
                                         QMap<QString, RouteSummary> known)
{
    recordListTitle = RouteListOrder::newestFirst(keys);
    recordLst = std::move(read);
    summaries = std::move(known);
    tableView->reloadData();
    hideLoadingOverlay(this);
}

void RouteListViewController::failRead(const DatabaseError &error)
{
    hideLoadingOverlay(this);
    showRouteReadFailure(this, error.message);
}

int RouteListViewController::numberOfRows(UITableView *table)
{
    table->setSeparatorsShown(false);
    if (recordListTitle.isEmpty())
        table->setEmptyMessage(QString(), localized(QStringLiteral("Your route will be in here")));
    else
        table->setBackgroundView(nullptr);
    return static_cast<int>(recordListTitle.size());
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
    if (recordLst.contains(key)) {
        openDetail(key, recordLst.value(key));
        return;
    }
    // Listed by its summary alone: the route is read now, as its detail opens.
    showLoadingOverlay(this);
    QPointer<RouteListViewController> self(this);
    installReference().child(DatabaseNames::RouteList).child(key).observeSingleEventWithChildrenOnDemand(
        [self, key](const DataSnapshot &route) {
            if (!self)
                return;
            hideLoadingOverlay(self);
            self->openDetail(key, route);
        },
        [self](const DatabaseError &error) {
            if (self)
                self->failRead(error);
        });
}

void RouteListViewController::openDetail(const QString &key, const DataSnapshot &route)
{
    RouteDetailViewController *detail = RouteDetailBuilder::make(route);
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
