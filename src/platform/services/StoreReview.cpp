/*
 * Counts each request for a review and presents the prompt if there is a key window and the limit
 * allows it. The count and the review address last as long as the process. The prompt takes the
 * address when it is made, so setReviewAddress has to come before requestReview.
 */
#include "StoreReview.h"

#include "ReviewPromptLimit.h"
#include "StoreReviewPrompt.h"
#include "platform/ui/UIWindow.h"

#include <QDateTime>

namespace {
int &requests()
{
    static int count = 0;
    return count;
}

QUrl &reviewAddress()
{
    static QUrl address;
    return address;
}
}

void SKStoreReviewController::requestReview()
{
    ++requests();
    UIWindow *window = UIWindow::keyWindow();
    if (!window)
        return;
    // The platform's own clock, not the app's: a replayed drive does not move the limit.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ReviewPromptLimit limit = ReviewPromptLimit::forDataDirectory();
    if (!limit.allowsPromptAt(now))
        return;
    // Recorded only after both checks, so a request without a window or over the limit uses up
    // none of the three.
    limit.recordPromptAt(now);
    window->presentPlatformPrompt(new StoreReviewPrompt(reviewAddress()));
}

int SKStoreReviewController::requestCount()
{
    return requests();
}

void SKStoreReviewController::setReviewAddress(const QUrl &address)
{
    reviewAddress() = address;
}
