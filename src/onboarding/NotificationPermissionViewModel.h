#pragma once

#include "screenkit/SceneBuilder.h"

class NotificationPermissionViewController;

// The notification permission screen's view model; its delegate is the screen.
class NotificationPermissionViewModelDelegate
{
public:
    virtual ~NotificationPermissionViewModelDelegate() = default;
};

using NotificationPermissionViewModelProtocol = ViewModelProtocol<NotificationPermissionViewModelDelegate>;

class NotificationPermissionViewModel : public NotificationPermissionViewModelProtocol
{
};
