#pragma once

#include <QImage>
#include <QObject>
#include <memory>

class QQmlEngine;
class QQuickView;
class UIWindow;

// Shows a UIWindow in a real (or offscreen) Qt Quick window through the kit's QML renderers.
class WindowRenderer : public QObject
{
    Q_OBJECT
public:
    explicit WindowRenderer(UIWindow *window, QObject *parent = nullptr);
    ~WindowRenderer() override;

    // Registers the kit's QML types with an engine (done for the renderer's own engine).
    static void registerTypes();

    void show();
    // Renders the current frame; waits for pictures still loading, at most `settleMs`.
    QImage grab(int settleMs = 400);
    QQuickView *view() const { return m_view.get(); }

private:
    UIWindow *m_window;
    std::unique_ptr<QQuickView> m_view;
};
