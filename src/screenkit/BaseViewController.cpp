/*
 * Gives screens a back button whose action pops them from their navigation controller, and answers
 * requests to show another screen with the inherited behaviour.
 */
#include "BaseViewController.h"

#include "platform/ui/UINavigationController.h"

void BaseViewController::setupNavigationBar(const QString &imageName, NavigationButtonKind kind, const QString &)
{
    if (kind != NavigationButtonKind::Back)
        return;
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(imageName, QString(), [this] { goBack(); }));
}

void BaseViewController::goBack()
{
    if (UINavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BaseViewController::showViewController(UIViewController *controller, QObject *sender)
{
    // The qualified name matters: an unqualified call would reach this override again and recurse
    // without end.
    UIViewController::showViewController(controller, sender);
}
