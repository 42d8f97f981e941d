/*
 * Opens the developer page in an in-app browser, presented by the delegate.
 */
#include "MenuViewModel.h"

#include "platform/services/SFSafariViewController.h"

void MenuViewModel::openOtherApplications(const QUrl &developerPage)
{
    if (delegate)
        delegate->presentAnimated(new SFSafariViewController(developerPage));
}
