#pragma once

#include "Outlets.h"
#include "UIBarButtonItem.h"
#include "UIKeyInput.h"
#include "UIView.h"

#include <QPointer>
#include <QQmlPropertyMap>
#include <QUrl>
#include <functional>

class UINavigationController;

// A screen. Its view tree (root view and outlets) is created with the controller; the scene
// file only lays the outlets out. The view counts as loaded, and viewDidLoad runs, when the
// screen is first shown (or when code first asks for `view()`).
class UIViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString controllerKind READ controllerKind CONSTANT)
    Q_PROPERTY(QObject *view READ viewObject CONSTANT)
    Q_PROPERTY(QObject *outlets READ outlets CONSTANT)
    Q_PROPERTY(QUrl sceneUrl READ sceneUrl CONSTANT)
    Q_PROPERTY(QObject *navigationItem READ navigationItemObject CONSTANT)
    Q_PROPERTY(QObject *presentedViewController READ presentedObject NOTIFY presentationChanged)

public:
    enum class ModalPresentationStyle { Automatic, FullScreen, OverFullScreen };
    using Completion = std::function<void()>;

    explicit UIViewController(QObject *parent = nullptr);
    ~UIViewController() override;

    // What draws this controller: "scene", "navigation", "alert", "activity", "settings".
    virtual QString controllerKind() const { return QStringLiteral("scene"); }

    UIView *view();
    QObject *viewObject() { return m_view; }
    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();
    QQmlPropertyMap *outlets() const { return m_outlets; }
    QUrl sceneUrl() const { return m_sceneUrl; }
    void setSceneUrl(const QUrl &url) { m_sceneUrl = url; }
    UINavigationItem *navigationItem() const { return m_navigationItem; }
    QObject *navigationItemObject() const { return m_navigationItem; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillTransitionToSize(const QSizeF & /*size*/) {}

    UINavigationController *navigationController() const;
    UIViewController *presentingViewController() const { return m_presenting; }
    UIViewController *presentedViewController() const { return m_presented; }
    QObject *presentedObject() const { return m_presented; }
    UIViewController *topMostPresented();

    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }

    // Presents on top of this controller; a controller already presenting refuses (logged).
    void presentViewController(UIViewController *controller, bool animated, Completion completion = {});
    // Dismisses what this controller presents, or this controller when it is presented.
    void dismissViewControllerAnimated(bool animated, Completion completion = {});
    // Pushes inside a navigation controller, presents otherwise.
    virtual void showViewController(UIViewController *controller, QObject *sender);

    // Appearance as the window drives it: loads the view on first show, then viewWillAppear.
    virtual void beginAppearance(bool animated);
    // True while some screen slides in or out: an animated present, dismiss, push or pop is
    // under way. A picture taken then shows the screens half-way.
    static bool isTransitioning();
    virtual void transitionToSize(const QSizeF &size);

    // A key pressed while this controller is in front. What it presents takes the key first,
    // and nothing behind a presented controller sees it. True when the key was used.
    virtual bool deliverKey(UIKeyInput key);

    void setNavigationParent(UINavigationController *navigation);

signals:
    void presentationChanged();

protected:
    // Creates an outlet of this screen's view tree, registered under its field name.
    template<typename View>
    View *outlet(const QString &name)
    {
        return makeOutlet<View>(m_outlets, m_view, name);
    }

    // This controller's own answer to a key that reached it; none by default.
    virtual bool keyPressed(UIKeyInput /*key*/) { return false; }

    // Whether presenting `controller` hides this one (so it appears again on dismissal).
    static bool coversPresenter(const UIViewController *controller);

private:
    UIView *m_view;
    QQmlPropertyMap *m_outlets;
    UINavigationItem *m_navigationItem;
    QUrl m_sceneUrl;
    bool m_viewLoaded = false;
    QPointer<QObject> m_navigation;
    QPointer<UIViewController> m_presenting;
    QPointer<UIViewController> m_presented;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::Automatic;
};
