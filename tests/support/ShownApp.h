#pragma once

#include "app/AppContainer.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowRenderer.h"
#include "support/LaunchedApp.h"

#include <QQuickView>
#include <QTest>
#include <memory>

// The launched app with its window shown and active, for tests that drive it with the keyboard
// and the mouse as a person would.
struct ShownApp
{
    LaunchedApp app;
    std::unique_ptr<WindowRenderer> renderer;

    // Launches, shows the window and waits until it has the keyboard; false when it did not.
    bool show()
    {
        if (!app.launch())
            return false;
        renderer = std::make_unique<WindowRenderer>(AppContainer::shared().router().window());
        renderer->show();
        window()->requestActivate();
        const bool active = QTest::qWaitForWindowActive(window());
        settle();
        return active;
    }

    QQuickWindow *window() const { return renderer->view(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(window(), key, modifiers);
    }
    void type(const QString &text) const
    {
        for (QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }

    // Lets animations and queued work run out.
    static void settle() { runMainQueueFor(450); }
};
