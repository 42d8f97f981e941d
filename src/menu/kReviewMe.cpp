/*
 * Raises the stored count only while it is below the minimum: with 3, three calls return false and
 * later ones true.
 */
#include "kReviewMe.h"

#include "platform/foundation/UserDefaults.h"

bool kReviewMe::shouldRequestReview(int minimumLaunchCount) const
{
    UserDefaults &defaults = UserDefaults::standard();
    const qint64 launches = defaults.integer(launchCountUserDefaultsKey).value_or(0);
    if (launches >= minimumLaunchCount)
        return true;
    defaults.setInteger(launchCountUserDefaultsKey, launches + 1);
    qInfo("Launch count: %lld", launches);
    return false;
}
