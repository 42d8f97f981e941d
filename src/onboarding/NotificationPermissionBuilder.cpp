/*
 * Builds the notification permission screen from its storyboard scene and moves the map factory
 * into it, ready for the location screen that follows.
 */
#include "NotificationPermissionBuilder.h"

#include "NotificationPermissionViewController.h"

NotificationPermissionViewController *NotificationPermissionBuilder::make(MapRootFactory makeMap)
{
    auto *screen = buildScene<NotificationPermissionViewController, NotificationPermissionViewModel>(
        QStringLiteral("NotificationPermission"), QStringLiteral("NotificationPermissionViewController"));
    screen->makeMap = std::move(makeMap);
    return screen;
}
