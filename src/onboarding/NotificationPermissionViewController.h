#pragma once

#include "MapHandOff.h"
#include "NotificationPermissionViewModel.h"
#include "platform/ui/UIViewController.h"

#include <memory>

class UIButton;
class UILabel;

// Explains what notifications are for and asks for them (continue) or not (not now); either
// way it goes straight on to the location permission screen.
class NotificationPermissionViewController : public UIViewController, public NotificationPermissionViewModelDelegate
{
    Q_OBJECT
public:
    explicit NotificationPermissionViewController(QObject *parent = nullptr);

    UILabel *titleLabel;
    UIButton *continueButton;
    UILabel *perDesLabel;
    UILabel *perTitleLabel;
    UIButton *notNowButton;
    std::unique_ptr<NotificationPermissionViewModelProtocol> viewModel;
    // The map screen, for the location screen's hand-off.
    MapRootFactory makeMap;

    void viewDidLoad() override;

    void allowNotificationButtonTapped();
    void notNowButtonTapped();

private:
    void showLocationPermission();
};
