#include "WindowRenderer.h"

#include "PictureItem.h"
#include "SceneGraphBackend.h"
#include "UIWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml>

namespace {
// Image and colour assets and localised texts for the renderers, by name.
class Assets : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QUrl imageUrl(const QString &name) const { return Bundle::main().imageUrl(name); }
    Q_INVOKABLE QString localized(const QString &key) const { return Bundle::main().localizedString(key); }
    Q_INVOKABLE QColor color(const QString &name) const { return Bundle::main().color(name); }
};

// Keys that no control used (none has the focus, or the focused one let the key pass) go to
// the window's controller in front.
class KeyForwardingView : public QQuickView
{
public:
    explicit KeyForwardingView(UIWindow *window) : m_window(window) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        event->ignore();
        QQuickView::keyPressEvent(event);
        if (!event->isAccepted() && m_window && m_window->rendererDidPressKey(event->key(), int(event->modifiers())))
            event->accept();
    }

private:
    QPointer<UIWindow> m_window;
};
}

WindowRenderer::WindowRenderer(UIWindow *window, QObject *parent)
    : QObject(parent), m_window(window)
{
    SceneGraphBackend::choose();
    m_view = std::make_unique<KeyForwardingView>(window);
    registerTypes();
    m_view->setTitle(QStringLiteral("Tachora"));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(window->size().toSize());
    // The smallest window in which every screen lays out without one control over another.
    m_view->setMinimumSize(QSize(360, 560));
    m_view->setColor(Qt::black);
    m_view->setInitialProperties({{QStringLiteral("uiWindow"), QVariant::fromValue<QObject *>(window)}});
    m_view->setSource(QUrl(QStringLiteral("qrc:/ui/Root.qml")));
}

WindowRenderer::~WindowRenderer() = default;

void WindowRenderer::registerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterSingletonType<Assets>("Tachora.UI", 1, 0, "Assets",
                                     [](QQmlEngine *, QJSEngine *) -> QObject * { return new Assets; });
    qmlRegisterType<PictureItem>("Tachora.UI", 1, 0, "PictureItem");
}

void WindowRenderer::show()
{
    m_view->show();
}

QImage WindowRenderer::grab(int settleMs)
{
    if (!m_view->isVisible())
        m_view->show();
    runMainQueueFor(settleMs);
    return m_view->grabWindow();
}

#include "WindowRenderer.moc"
