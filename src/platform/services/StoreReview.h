#pragma once

#include <QUrl>

// The store's review prompt. The platform decides whether it is really shown: at most three
// times in 365 days per installation (ReviewPromptLimit), over whatever the key window shows.
class SKStoreReviewController
{
public:
    static void requestReview();
    // How often the app asked in this process, shown or not.
    static int requestCount();
    // The store's page where the app's review is written, which a star of the prompt opens.
    static void setReviewAddress(const QUrl &address);
};
