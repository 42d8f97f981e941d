/*
 * Passes the tracking request to the platform's permissions and the resulting status on unchanged;
 * an empty completion is accepted.
 */
#include "TrackingAuthorization.h"

#include "platform/foundation/PlatformPermissions.h"

void ATTrackingManager::requestTrackingAuthorization(std::function<void(int)> completion)
{
    PlatformPermissions::shared().request(PermissionKind::Tracking, QString(), [completion](int status) {
        if (completion)
            completion(status);
    });
}
