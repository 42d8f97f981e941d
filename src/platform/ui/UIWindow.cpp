/*
 * Connects the renderer to the controllers: it starts the root's appearance, passes on resizes and
 * turns Qt key codes into the few keys controllers know. Platform prompts hang on a separate host
 * controller, so they stay apart from the root's presented chain. While one shows, later prompts
 * wait in a queue, and the host's presentationChanged signal brings up the next when the current
 * one is dismissed.
 */
#include "UIWindow.h"

#include "UIScreen.h"

#include <optional>

namespace {
// A QPointer, so keyWindow() gives null after the key window is destroyed.
QPointer<UIWindow> &key()
{
    static QPointer<UIWindow> window;
    return window;
}
}

namespace {
std::optional<UIKeyInput> keyInput(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag says only where the key sits, so keypad Enter counts as unmodified. Other
    // modifiers stay: Alt+Left becomes Back, while Ctrl+Left gives none.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return UIKeyInput::Enter;
        case Qt::Key_Escape:
            return UIKeyInput::Escape;
        case Qt::Key_Left:
            return UIKeyInput::Left;
        case Qt::Key_Right:
            return UIKeyInput::Right;
        case Qt::Key_Back:
            return UIKeyInput::Back;
        default:
            return std::nullopt;
        }
    }
    if (held == Qt::AltModifier && key == Qt::Key_Left)
        return UIKeyInput::Back;
    return std::nullopt;
}
}

UIWindow::UIWindow(const QSizeF &size, QObject *parent)
    : QObject(parent), m_size(size), m_promptHost(new UIViewController(this))
{
    connect(m_promptHost, &UIViewController::presentationChanged, this, [this] {
        emit platformPromptChanged();
        // Presenting emits this signal again from inside the loop. The entry is therefore taken
        // off the queue first, and the inner call stops at once because a prompt now shows.
        // Prompts destroyed while waiting are passed over.
        while (!platformPrompt() && !m_waitingPrompts.empty()) {
            QPointer<UIViewController> next = m_waitingPrompts.front();
            m_waitingPrompts.pop_front();
            if (next)
                m_promptHost->presentViewController(next, true);
        }
    });
}

UIWindow *UIWindow::keyWindow()
{
    return key();
}

void UIWindow::setRootViewController(UIViewController *controller)
{
    if (m_root == controller)
        return;
    // Deleted later because the call may come from the old root's own code.
    if (m_root)
        m_root->deleteLater();
    m_root = controller;
    if (controller)
        controller->setParent(this);
    emit rootChanged();
    // Before the window is visible, the appearance is left to makeKeyAndVisible, so the root gets
    // it once in either order of calls.
    if (controller && m_keyAndVisible)
        controller->beginAppearance(false);
}

void UIWindow::makeKeyAndVisible()
{
    key() = this;
    // A repeated call only makes this window the key one again; the root does not appear a second
    // time.
    if (m_keyAndVisible)
        return;
    m_keyAndVisible = true;
    emit rootChanged();
    if (m_root)
        m_root->beginAppearance(false);
}

UIViewController *UIWindow::topMostController() const
{
    if (UIViewController *prompt = platformPrompt())
        return prompt->topMostPresented();
    return m_root ? m_root->topMostPresented() : nullptr;
}

void UIWindow::presentPlatformPrompt(UIViewController *prompt)
{
    if (!platformPrompt()) {
        m_promptHost->presentViewController(prompt, true);
        return;
    }
    // The window owns a prompt while it waits; presenting it later hands it to the host.
    prompt->setParent(this);
    m_waitingPrompts.emplace_back(prompt);
}

void UIWindow::rendererDidResize(double width, double height)
{
    const QSizeF size(width, height);
    if (size == m_size || size.isEmpty())
        return;
    m_size = size;
    // The screen's bounds change first, so controllers told of the new size can already read it
    // there.
    UIScreen::mainScreen().setBounds(QRectF(QPointF(), size));
    emit sizeChanged();
    if (m_root)
        m_root->transitionToSize(size);
}

bool UIWindow::rendererDidPressKey(int key, int modifiers)
{
    const std::optional<UIKeyInput> input = keyInput(key, Qt::KeyboardModifiers(modifiers));
    return input && pressKey(*input);
}

bool UIWindow::pressKey(UIKeyInput key)
{
    // Starts from the bottom of the chain, since deliverKey itself passes the key up to the
    // frontmost controller.
    UIViewController *front = platformPrompt() ? platformPrompt() : m_root.data();
    return front && m_keyAndVisible && front->deliverKey(key);
}
