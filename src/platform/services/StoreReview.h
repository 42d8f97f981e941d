#pragma once

// The store's review prompt. The platform decides whether it is really shown: here it shows
// at most once per process, over whatever the key window shows.
class SKStoreReviewController
{
public:
    static void requestReview();
    static int requestCount();
};
