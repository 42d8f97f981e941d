/*
 * Shows a fixed list of entries in a table and acts on a tap by its row number. The view model and
 * the context have to be set before a row is tapped, since the actions take their addresses and
 * callbacks from them. Deleting the account is a chain of asynchronous steps: confirmation,
 * removal of the routes, removal of the identity where there is one, then one message with the
 * outcome. A loading overlay covers the screen from the start of the removal until that message.
 */
#include "MenuViewController.h"

#include "AccountDeletion.h"
#include "MenuCell.h"
#include "SettingsBuilder.h"
#include "SettingsViewController.h"
#include "screenkit/InstallKey.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/UtilsClass.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace {
constexpr double RowHeight = 64;

// The values are row numbers and index Entries, so both lists must keep the same order:
// DeleteAccountRow is 4, and the fifth entry is Delete Account. A new entry needs the same place
// in both.
enum Row { SettingsRow, FeedbackRow, ShareRow, OtherApplicationsRow, DeleteAccountRow };

// Title key and icon of each row, in row order. Delete Account has no icon of its own.
const QList<MenuItem> Entries = {
    {QStringLiteral("Settings"), QStringLiteral("ic_settings")},
    {QStringLiteral("Feedback"), QStringLiteral("ic_feedback")},
    {QStringLiteral("Share App"), QStringLiteral("ic_app_menu")},
    {QStringLiteral("Other Applications"), QStringLiteral("ic_otherApps")},
    {QStringLiteral("Delete Account"), QStringLiteral("ic_otherApps")},
};
}

const QString MenuViewController::RecommendationText = QStringLiteral(
    "I recommend this app to you.\nNot bad. You may need it too, so take a look at the following app in the App "
    "Store.\n\n\n[Tachora Pro]");

MenuViewController::MenuViewController(QObject *parent)
    : BaseViewController(parent),
      tableView(outlet<UITableView>(QStringLiteral("tableView"))),
      versionLabel(outlet<UILabel>(QStringLiteral("versionLabel")))
{
    // The layout connects the table to this screen and holds its one prototype cell.
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->registerCell(MenuCell::ReuseIdentifier, [] { return new MenuCell; });
    tableView->setSeparatorsShown(false);
    versionLabel->setTextAlignment(UILabel::Center);
    versionLabel->setTextColor(Bundle::main().color(QStringLiteral("secondaryTextColor")));
    versionLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 14));
}

void MenuViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(localized(QStringLiteral("Menu")));
    setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QString());
    buildMenuItems();
    showVersion();
    tableView->reloadData();
}

// Settings and the other screens the menu opens come back here: the title and the bar again.
void MenuViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    navigationItem()->setTitle(localized(QStringLiteral("Menu")));
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

// Translates the titles once and keeps the results, so a later change of language shows only after
// this has run again and the table has been reloaded.
void MenuViewController::buildMenuItems()
{
    // Emptied first, so that a second call does not list the entries twice.
    menuItems.clear();
    menuItems.reserve(Entries.size());
    for (const MenuItem &entry : Entries)
        menuItems.append({localized(entry.title), entry.image});
}

// The app's short version; without one the label keeps the layout's text.
void MenuViewController::showVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // With version "2.1" the label shows the localised word for "Version", a space and "2.1".
    if (!version.isEmpty())
        versionLabel->setText(localized(QStringLiteral("Version")) + QStringLiteral(" %1").arg(version));
}

// Called by the view model through its delegate, which keeps the view model free of any knowledge
// of this class.
void MenuViewController::presentAnimated(UIViewController *controller)
{
    presentViewController(controller, true);
}

int MenuViewController::numberOfRows(UITableView *)
{
    return int(menuItems.size());
}

UIReusableCell *MenuViewController::cellForRow(UITableView *table, int row)
{
    auto *cell = qobject_cast<MenuCell *>(table->dequeueReusableCell(MenuCell::ReuseIdentifier));
    // A missing cell or a row outside the list gets a blank cell, so the table is not handed null
    // and menuItems.at() is not called with an index out of range.
    if (!cell || row < 0 || row >= menuItems.size())
        return new UITableViewCell(QString());
    cell->titleLabel->setText(menuItems.at(row).title);
    cell->menuImageView->setImage(menuItems.at(row).image);
    return cell;
}

double MenuViewController::heightForRow(UITableView *, int)
{
    return RowHeight;
}

// Every entry needs the view model's delegate, the screen it acts from; without one the
// entries do nothing.
void MenuViewController::didSelectRow(UITableView *, int row)
{
    if (!viewModel)
        return;
    // Handled before the delegate check below because the view model makes that check itself. The
    // remaining rows are carried out by this class.
    if (row == OtherApplicationsRow) {
        viewModel->openOtherApplications(context.developerPage);
        return;
    }
    if (!viewModel->delegate)
        return;
    switch (row) {
    case SettingsRow: openSettings(); break;
    case FeedbackRow: openFeedback(); break;
    case ShareRow: shareApp(); break;
    case DeleteAccountRow: confirmAccountDeletion(); break;
    default: break;
    }
}

// Uses the view model and its delegate unchecked; didSelectRow has tested both before it calls
// this.
void MenuViewController::openSettings()
{
    viewModel->delegate->showViewController(SettingsBuilder::make(), nullptr);
}

// Leaves the app for the store's review page; a refusal to open it is not reported.
void MenuViewController::openFeedback()
{
    UIApplication::shared().openURL(context.reviewAddress);
}

// The share sheet goes on whatever is on top of the window, which may be over this screen.
void MenuViewController::shareApp()
{
    // Without a key window, or with one that has no root screen, there is nothing to present on
    // and the tap has no effect.
    UIWindow *window = UIWindow::keyWindow();
    UIViewController *top = window && window->rootViewController() ? window->topMostController() : nullptr;
    if (!top)
        return;
    // The empty image means the sheet carries text and link only.
    auto *sheet = new UIActivityViewController(QImage(), RecommendationText);
    sheet->setLink(context.appStoreLink);
    top->presentViewController(sheet, true);
}

void MenuViewController::confirmAccountDeletion()
{
    // The alert may still be open when this screen is destroyed. The QPointer then turns null and
    // the handler does nothing, where a captured plain pointer would dangle.
    QPointer<MenuViewController> self(this);
    UtilsClass::shared().showConfirmation(
        this, localized(QStringLiteral("Alert")),
        localized(QStringLiteral("Confirm the message if you want your account to be permanently deleted. After 1 month "
                                 "your account will be completely deleted. If you log in again within 1 month, your "
                                 "account will be active again?")),
        localized(QStringLiteral("Yes")), localized(QStringLiteral("No")), [self] {
            if (self)
                self->deleteAccount();
        });
}

// A running recording stops first, so that no point is written into the deleted archive.
void MenuViewController::deleteAccount()
{
    if (context.stopRecording)
        context.stopRecording();
    // Stays up across both asynchronous steps; onRoutesDeleted takes it down on each of its paths,
    // so a new way out of the chain has to hide it too.
    showLoadingOverlay(this);
    QPointer<MenuViewController> self(this);
    // The removal does not depend on this screen staying alive. If the screen is gone when the
    // answer arrives, the chain ends there, with no message and no identity step.
    AccountDeletion::deleteInstallationData(Database::database()->reference(), InstallKey::value(),
                                            [self](std::optional<DatabaseError> error) {
                                                if (self)
                                                    self->onRoutesDeleted(error);
                                            });
}

// The identity goes only after the routes: until then its ownership keeps them its own.
void MenuViewController::onRoutesDeleted(const std::optional<DatabaseError> &error)
{
    // The chain ends here in two cases. A failed removal reports false with the error's message
    // and leaves the identity in place; a successful one without an identity to give up reports
    // true and no problem.
    if (error || !context.deleteIdentity) {
        hideLoadingOverlay(this);
        showDeletionOutcome(!error, error ? std::optional(error->message) : std::nullopt);
        return;
    }
    QPointer<MenuViewController> self(this);
    context.deleteIdentity([self](std::optional<QString> problem) {
        if (!self)
            return;
        hideLoadingOverlay(self);
        // The first argument stays true even when the identity could not be given up, because the
        // routes are already gone by then. The problem is shown beside that success.
        self->showDeletionOutcome(true, problem);
    });
}

// Builds one message from two independent facts. Routes deleted with the problem "no network"
// gives "Your recorded routes were deleted." and, on a second line, "no network"; without a
// problem only the first line appears. The problem is logged as well, untranslated in both places.
void MenuViewController::showDeletionOutcome(bool routesDeleted, const std::optional<QString> &problem)
{
    if (problem)
        qWarning().noquote() << "Account deletion failed: " + *problem;
    const QString outcome = routesDeleted ? localized(QStringLiteral("Your recorded routes were deleted."))
                                          : localized(QStringLiteral("Your recorded routes were not deleted."));
    const QString message = problem ? outcome + u'\n' + *problem : outcome;
    UtilsClass::shared().showAlert(this, localized(QStringLiteral("Alert")), message, localized(QStringLiteral("Ok")));
}
