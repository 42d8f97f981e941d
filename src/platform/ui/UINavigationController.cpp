/*
 * Keeps a stack of screens and shows the last one. Pushing and popping first change m_stack and
 * the direction flag, then emit stackChanged, then start the appearance of the new top screen.
 * Appearance and keys go to the top screen, while size changes go to the whole stack.
 */
#include "UINavigationController.h"

#include "ScreenLog.h"

UINavigationBarAppearance &UINavigationBarAppearance::standard()
{
    static UINavigationBarAppearance appearance;
    return appearance;
}

UINavigationController::UINavigationController(UIViewController *root, QObject *parent)
    : UIViewController(parent), m_appearance(new UINavigationBarAppearance(this))
{
    const auto &standard = UINavigationBarAppearance::standard();
    // Copied once, so later changes to the standard colours and title font do not reach this bar.
    m_appearance->set(standard.backgroundColor, standard.titleColor, standard.titleFont);
    if (root) {
        root->setParent(this);
        root->setNavigationParent(this);
        m_stack.append(root);
    }
}

QList<QObject *> UINavigationController::viewControllerObjects() const
{
    QList<QObject *> list;
    for (UIViewController *controller : m_stack)
        list.append(controller);
    return list;
}

void UINavigationController::pushViewController(UIViewController *controller, bool animated)
{
    // A controller can be on the stack only once; pushing it again does nothing.
    if (!controller || m_stack.contains(controller))
        return;
    qCInfo(lcScreens, "pushes %s", controller->metaObject()->className());
    controller->setParent(this);
    controller->setNavigationParent(this);
    m_stack.append(controller);
    // Set before the signal, so listeners read the right direction.
    m_lastChangeWasPush = true;
    emit stackChanged();
    controller->beginAppearance(animated);
}

UIViewController *UINavigationController::popViewControllerAnimated(bool animated)
{
    // The bottom screen cannot be popped.
    if (m_stack.size() < 2)
        return nullptr;
    UIViewController *popped = m_stack.takeLast();
    qCInfo(lcScreens, "pops %s", popped->metaObject()->className());
    m_lastChangeWasPush = false;
    emit stackChanged();
    m_stack.last()->beginAppearance(animated);
    popped->setNavigationParent(nullptr);
    // The returned pointer is for immediate use only, since the controller is deleted once the
    // event loop gets to it.
    popped->deleteLater();
    return popped;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    emit stackChanged();
}

void UINavigationController::showViewController(UIViewController *controller, QObject *)
{
    pushViewController(controller, true);
}

void UINavigationController::beginAppearance(bool animated)
{
    loadViewIfNeeded();
    if (UIViewController *top = topViewController())
        top->beginAppearance(animated);
}

void UINavigationController::transitionToSize(const QSizeF &size)
{
    // Covered screens are told too, so they already know the size when a pop uncovers them.
    for (UIViewController *controller : m_stack)
        controller->transitionToSize(size);
    UIViewController::transitionToSize(size);
}

bool UINavigationController::deliverKey(UIKeyInput key)
{
    if (presentedViewController())
        return UIViewController::deliverKey(key);
    if (UIViewController *top = topViewController(); top && top->deliverKey(key))
        return true;
    // With two screens, an Escape the top one leaves alone pops it and returns true; with one
    // screen it returns false and the caller may use the key.
    if (isGoBack(key) && m_stack.size() > 1) {
        popViewControllerAnimated(true);
        return true;
    }
    return false;
}
