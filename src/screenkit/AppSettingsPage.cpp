/*
 * Asks the application to open the platform's settings URL and ignores the result passed to the
 * callback.
 */
#include "AppSettingsPage.h"

#include "platform/ui/UIApplication.h"

void openAppSettings()
{
    UIApplication::shared().openURL(QUrl(UIApplication::openSettingsURLString()), [](bool) {});
}
