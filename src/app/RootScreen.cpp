#include "AppDelegate.h"
#include "LaunchScreenViewController.h"
#include "platform/ui/UIStoryboard.h"

UIViewController *makeRootScreen()
{
    return UIStoryboard(QStringLiteral("LaunchScreen")).instantiate<LaunchScreenViewController>(
        QStringLiteral("LaunchScreenViewController"));
}
