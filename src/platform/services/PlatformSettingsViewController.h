#pragma once

#include "platform/foundation/PlatformPermissions.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

// The platform's settings page for this app: what it may use (location, notifications, camera)
// and how the user answered, each of which the user can change here.
class PlatformSettingsViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate
{
    Q_OBJECT
public:
    explicit PlatformSettingsViewController(QObject *parent = nullptr);

    // Makes "app-settings:" addresses open this page over whatever the key window shows.
    static void registerAsSettingsHandler();

    UITableView *tableView;
    class UIButton *doneButton;

    void viewDidLoad() override;

    int numberOfRows(UITableView *table) override;
    UIReusableCell *cellForRow(UITableView *table, int row) override;
    void didSelectRow(UITableView *table, int row) override;

    // The texts a row shows for a permission's status.
    static QString statusText(PermissionKind kind, int status);

protected:
    // Escape and Alt+Left close it, as "Done" does.
    bool keyPressed(UIKeyInput key) override;

private:
    void offerChoices(PermissionKind kind);
};
