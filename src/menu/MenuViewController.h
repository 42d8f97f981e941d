#pragma once

#include "MenuContext.h"
#include "MenuItem.h"
#include "MenuViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DatabaseError.h"
#include "platform/ui/UITableView.h"

#include <QList>
#include <memory>
#include <optional>

class UILabel;

// The menu: settings, feedback, sharing the app, the maker's other apps and deleting this
// installation's data, above the app's version.
class MenuViewController : public BaseViewController,
                           public MenuViewModelDelegate,
                           public UITableViewDataSource,
                           public UITableViewDelegate
{
    Q_OBJECT
public:
    explicit MenuViewController(QObject *parent = nullptr);

    UITableView *tableView;
    UILabel *versionLabel;
    QList<MenuItem> menuItems;
    std::unique_ptr<MenuViewModelProtocol> viewModel;
    MenuContext context;

    // The text the share sheet offers with the app's store link.
    static const QString RecommendationText;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void presentAnimated(UIViewController *controller) override;

    int numberOfRows(UITableView *table) override;
    UIReusableCell *cellForRow(UITableView *table, int row) override;
    void didSelectRow(UITableView *table, int row) override;
    double heightForRow(UITableView *table, int row) override;

private:
    void buildMenuItems();
    void showVersion();
    void openSettings();
    void openFeedback();
    void shareApp();
    void confirmAccountDeletion();
    void deleteAccount();
    void onRoutesDeleted(const std::optional<DatabaseError> &error);
    // The outcome as the user reads it: whether the routes went, and what failed, if anything.
    void showDeletionOutcome(bool routesDeleted, const std::optional<QString> &problem);
};
