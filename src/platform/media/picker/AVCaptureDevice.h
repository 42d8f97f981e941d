#pragma once

#include <functional>

// Access to the camera for capture, as the platform's permission state records it.
class AVCaptureDevice
{
public:
    enum class AuthorizationStatus { NotDetermined, Denied, Authorized };

    static AuthorizationStatus authorizationStatusForVideo();
    // Shows the platform prompt when undetermined; the answer runs on the main thread.
    static void requestAccessForVideo(std::function<void(bool granted)> completion);
};
