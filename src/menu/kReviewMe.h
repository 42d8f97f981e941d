#pragma once

#include <QString>

// Counts map-screen loads in the user defaults and says when the store review is due: from the
// threshold on, every load; the counter stops growing there.
class kReviewMe
{
public:
    explicit kReviewMe(QString launchCountUserDefaultsKey) : launchCountUserDefaultsKey(std::move(launchCountUserDefaultsKey)) {}

    bool shouldRequestReview(int minimumLaunchCount) const;

    const QString launchCountUserDefaultsKey;
};
