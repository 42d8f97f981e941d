#pragma once

#include "screenkit/LoadingOverlay.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UINavigationController.h"

// The screen of class Screen on top of `navigation` once its loading overlay is gone; null when
// it does not get there within a few seconds.
template<typename Screen>
Screen *waitForTopScreen(UINavigationController *navigation)
{
    Screen *screen = nullptr;
    runMainQueueUntil([&] {
        screen = qobject_cast<Screen *>(navigation->topViewController());
        return screen && loadingOverlay(screen) == nullptr;
    });
    return screen && loadingOverlay(screen) == nullptr ? screen : nullptr;
}
