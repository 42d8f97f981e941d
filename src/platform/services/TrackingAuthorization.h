#pragma once

#include <functional>

// The platform's request to track the user across other companies' apps.
class ATTrackingManager
{
public:
    static void requestTrackingAuthorization(std::function<void(int status)> completion);
};
