/*
 * Translates the camera entry of PlatformPermissions into the capture API's own terms: a three-way
 * status, and a yes-or-no answer to a request.
 */
#include "AVCaptureDevice.h"

#include "platform/foundation/PlatformPermissions.h"

AVCaptureDevice::AuthorizationStatus AVCaptureDevice::authorizationStatusForVideo()
{
    switch (PlatformPermissions::shared().status(PermissionKind::Camera)) {
    case PlatformPermissions::Granted: return AuthorizationStatus::Authorized;
    case PlatformPermissions::NotDetermined: return AuthorizationStatus::NotDetermined;
    // Every status other than granted and undetermined counts as denied.
    default: return AuthorizationStatus::Denied;
    }
}

void AVCaptureDevice::requestAccessForVideo(std::function<void(bool granted)> completion)
{
    PlatformPermissions::shared().request(PermissionKind::Camera, QStringLiteral("video"),
                                          [completion = std::move(completion)](int status) {
                                              // The callback gets the status as an int; anything
                                              // but Granted answers false.
                                              completion(status == PlatformPermissions::Granted);
                                          });
}
