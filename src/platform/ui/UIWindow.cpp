#include "UIWindow.h"

#include "UIScreen.h"

namespace {
QPointer<UIWindow> &key()
{
    static QPointer<UIWindow> window;
    return window;
}
}

UIWindow::UIWindow(const QSizeF &size, QObject *parent) : QObject(parent), m_size(size) {}

UIWindow *UIWindow::keyWindow()
{
    return key();
}

void UIWindow::setRootViewController(UIViewController *controller)
{
    if (m_root == controller)
        return;
    if (m_root)
        m_root->deleteLater();
    m_root = controller;
    if (controller)
        controller->setParent(this);
    emit rootChanged();
    if (controller && m_keyAndVisible)
        controller->beginAppearance(false);
}

void UIWindow::makeKeyAndVisible()
{
    key() = this;
    if (m_keyAndVisible)
        return;
    m_keyAndVisible = true;
    emit rootChanged();
    if (m_root)
        m_root->beginAppearance(false);
}

UIViewController *UIWindow::topMostController() const
{
    return m_root ? m_root->topMostPresented() : nullptr;
}

void UIWindow::rendererDidResize(double width, double height)
{
    const QSizeF size(width, height);
    if (size == m_size || size.isEmpty())
        return;
    m_size = size;
    UIScreen::mainScreen().setBounds(QRectF(QPointF(), size));
    emit sizeChanged();
    if (m_root)
        m_root->transitionToSize(size);
}
