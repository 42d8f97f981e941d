/*
 * Asks for push permission or skips it, and in both cases presents the location permission screen
 * full screen over this one. Both buttons end in showLocationPermission(), which passes the map
 * factory along; the answer to the prompt is only logged and does not steer the flow.
 */
#include "NotificationPermissionViewController.h"

#include "LocationPermissionBuilder.h"
#include "LocationPermissionViewController.h"
#include "PermissionScreenTexts.h"
#include "platform/services/PushClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

// The outlets are looked up in the initialisers because the body already dereferences both
// buttons.
NotificationPermissionViewController::NotificationPermissionViewController(QObject *parent)
    : UIViewController(parent),
      titleLabel(outlet<UILabel>(QStringLiteral("titleLabel"))),
      continueButton(outlet<UIButton>(QStringLiteral("continueButton"))),
      perDesLabel(outlet<UILabel>(QStringLiteral("perDesLabel"))),
      perTitleLabel(outlet<UILabel>(QStringLiteral("perTitleLabel"))),
      notNowButton(outlet<UIButton>(QStringLiteral("notNowButton")))
{
    // The storyboard's connections.
    continueButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { allowNotificationButtonTapped(); });
    notNowButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { notNowButtonTapped(); });
}

void NotificationPermissionViewController::viewDidLoad()
{
    showPermissionTexts({titleLabel, perTitleLabel, perDesLabel, continueButton, notNowButton},
                        {QStringLiteral("PERMISSIONNOT"), QStringLiteral("NOTTITLE"), QStringLiteral("NOTDES")});
}

void NotificationPermissionViewController::allowNotificationButtonTapped()
{
    // Checked here as well as in showLocationPermission(), since a late tap would otherwise prompt
    // again before that check is reached.
    if (presentedViewController())
        return;
    // The callback captures nothing of this screen, so it may run whenever the answer comes;
    // moving on does not wait for it.
    PushClient::shared().promptForPushNotifications(
        [](bool accepted) { qInfo("User accepted notifications: %s", accepted ? "true" : "false"); }, true);
    showLocationPermission();
}

void NotificationPermissionViewController::notNowButtonTapped()
{
    showLocationPermission();
}

void NotificationPermissionViewController::showLocationPermission()
{
    // A tap that reaches this screen through the one it already shows does nothing.
    if (presentedViewController())
        return;
    LocationPermissionViewController *location = LocationPermissionBuilder::make(makeMap);
    location->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    presentViewController(location, true);
}
