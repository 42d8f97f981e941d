/*
 * Shows a table of permissions and lets the user change each one. The page keeps no statuses of
 * its own: cellForRow() reads them from PlatformPermissions whenever a row is filled, and
 * offerChoices() writes the chosen one there and reloads the table. Rows ties the two together, as
 * a row number is an index into it both when drawing and when selecting.
 */
#include "PlatformSettingsViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {
// The order here is the order on screen, and adding a kind adds a row; the kind also needs a title
// in rowTitle() and suitable entries in choices().
const QList<PermissionKind> Rows = {PermissionKind::Location, PermissionKind::Notifications, PermissionKind::Camera};
const QString CellIdentifier = QStringLiteral("PermissionCell");

QString rowTitle(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::Location: return QStringLiteral("Location");
    case PermissionKind::Notifications: return QStringLiteral("Notifications");
    case PermissionKind::Camera: return QStringLiteral("Camera");
    case PermissionKind::Tracking: return QStringLiteral("Tracking");
    }
    return {};
}

QList<int> choices(PermissionKind kind)
{
    // Listed in the order the sheet shows them. By statusText() they read Ask Next Time, Never,
    // While Using the App and Always.
    if (kind == PermissionKind::Location)
        return {PlatformPermissions::NotDetermined, 2, 4, 3};
    return {PlatformPermissions::Denied, PlatformPermissions::Granted};
}
}

PlatformSettingsViewController::PlatformSettingsViewController(QObject *parent)
    : UIViewController(parent),
      tableView(outlet<UITableView>(QStringLiteral("tableView"))),
      doneButton(outlet<UIButton>(QStringLiteral("doneButton")))
{
    setSceneUrl(QUrl(QStringLiteral("qrc:/services/PlatformSettings.qml")));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void PlatformSettingsViewController::registerAsSettingsHandler()
{
    // The handler returns false when there is no controller to present from, and true once the
    // page is presented.
    UIApplication::shared().registerURLHandler(QStringLiteral("app-settings"), [](const QUrl &) {
        UIWindow *window = UIWindow::keyWindow();
        UIViewController *top = window ? window->topMostController() : nullptr;
        if (!top)
            return false;
        top->presentViewController(new PlatformSettingsViewController, true);
        return true;
    });
}

QString PlatformSettingsViewController::statusText(PermissionKind kind, int status)
{
    if (kind == PermissionKind::Location) {
        // Location has more than two outcomes, so its codes are named one by one; NotDetermined
        // falls to the default.
        switch (status) {
        case 2: return QStringLiteral("Never");
        case 3: return QStringLiteral("Always");
        case 4: return QStringLiteral("While Using the App");
        default: return QStringLiteral("Ask Next Time");
        }
    }
    // For the other kinds any status but Granted, including one not yet determined, reads as Not
    // Allowed.
    return status == PlatformPermissions::Granted ? QStringLiteral("Allowed") : QStringLiteral("Not Allowed");
}

void PlatformSettingsViewController::viewDidLoad()
{
    navigationItem()->setTitle(localized(QStringLiteral("Settings")));
    doneButton->setTitle(localized(QStringLiteral("Done")));
    doneButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { dismissViewControllerAnimated(true); });
    // The cell factory, data source and delegate are all in place before reloadData(), which needs
    // them to fill the rows.
    tableView->registerCell(CellIdentifier, [] { return new UITableViewCell(CellIdentifier); });
    tableView->setRowHeight(52);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->reloadData();
}

int PlatformSettingsViewController::numberOfRows(UITableView *)
{
    return int(Rows.size());
}

UIReusableCell *PlatformSettingsViewController::cellForRow(UITableView *table, int row)
{
    // The cast holds because the factory registered under this identifier makes UITableViewCell
    // objects.
    auto *cell = static_cast<UITableViewCell *>(table->dequeueReusableCell(CellIdentifier));
    const PermissionKind kind = Rows.at(row);
    // Cells are reused, so text and colour are set on every fill, whatever row the cell showed
    // before.
    cell->textLabel()->setTextColor(Qt::white);
    cell->textLabel()->setText(QStringLiteral("%1    %2").arg(
        localized(rowTitle(kind)), localized(statusText(kind, PlatformPermissions::shared().status(kind)))));
    return cell;
}

void PlatformSettingsViewController::didSelectRow(UITableView *, int row)
{
    offerChoices(Rows.at(row));
}

void PlatformSettingsViewController::offerChoices(PermissionKind kind)
{
    auto *sheet = new UIAlertController(localized(rowTitle(kind)), QString(), UIAlertController::Style::ActionSheet);
    for (int status : choices(kind)) {
        sheet->addAction(new UIAlertAction(localized(statusText(kind, status)), UIAlertAction::Style::Default,
                                           [this, kind, status](UIAlertAction *) {
                                               // Stored before the reload, because the rows read
                                               // their text from the shared permissions.
                                               PlatformPermissions::shared().setStatus(kind, status);
                                               tableView->reloadData();
                                           }));
    }
    // Has no handler: closing the sheet this way leaves the status as it was.
    sheet->addAction(new UIAlertAction(localized(QStringLiteral("Cancel")), UIAlertAction::Style::Cancel));
    presentViewController(sheet, true);
}

bool PlatformSettingsViewController::keyPressed(UIKeyInput key)
{
    // Returning false marks other keys as not handled here.
    if (!isGoBack(key))
        return false;
    dismissViewControllerAnimated(true);
    return true;
}
