#include "StoreReview.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIWindow.h"

namespace {
int &requests()
{
    static int count = 0;
    return count;
}
}

void SKStoreReviewController::requestReview()
{
    if (++requests() > 1)
        return;
    UIWindow *window = UIWindow::keyWindow();
    if (!window)
        return;
    auto *prompt = new UIAlertController(localized(QStringLiteral("Enjoying Tachora?")),
                                         localized(QStringLiteral("Tap a star to rate it on the store.")),
                                         UIAlertController::Style::Alert);
    prompt->addAction(new UIAlertAction(localized(QStringLiteral("Not Now")), UIAlertAction::Style::Cancel));
    window->presentPlatformPrompt(prompt);
}

int SKStoreReviewController::requestCount()
{
    return requests();
}
