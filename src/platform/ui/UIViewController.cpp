/*
 * Keeps the chain of presented controllers, loads each view on demand and drives the appearance
 * callbacks. Presenting and dismissing link or unlink two controllers first, then announce the
 * change, then start the appearance, while completions and viewDidAppear go through the main queue
 * and so run after the call returns. A shared count of running animations, raised for each
 * animated step and lowered by a timer, answers isTransitioning. Keys and size changes travel down
 * the same chain from presenter to presented.
 */
#include "UIViewController.h"

#include "ScreenLog.h"
#include "UINavigationController.h"
#include "platform/foundation/DispatchQueue.h"

Q_LOGGING_CATEGORY(lcScreens, "tachora.screens", QtWarningMsg)

namespace {
// How long the renderers take to slide a screen in or out.
constexpr int TransitionMilliseconds = 300;

// A count rather than a flag, because transitions overlap: an animated present adds one in the
// default beginAppearance and one in afterTransition, and each is taken back by its own timer
// after 300 ms.
int &transitionsUnderWay()
{
    static int count = 0;
    return count;
}

// Counts an animated transition as under way for as long as the renderers take to draw it.
void trackTransition()
{
    ++transitionsUnderWay();
    DispatchQueue::main().asyncAfter(TransitionMilliseconds, [] { --transitionsUnderWay(); });
}

// Even without animation the completion is queued, so a caller can rely on it not running before
// its own call has returned.
void afterTransition(bool animated, UIViewController::Completion completion)
{
    if (animated)
        trackTransition();
    if (!completion)
        return;
    if (animated)
        DispatchQueue::main().asyncAfter(TransitionMilliseconds, std::move(completion));
    else
        DispatchQueue::main().async(std::move(completion));
}
}

bool UIViewController::isTransitioning()
{
    return transitionsUnderWay() > 0;
}

UIViewController::UIViewController(QObject *parent)
    : QObject(parent),
      m_view(new UIView(this)),
      m_outlets(new QQmlPropertyMap(this)),
      m_navigationItem(new UINavigationItem(this))
{
    m_view->setObjectName(QStringLiteral("view"));
}

UIViewController::~UIViewController() = default;

UIView *UIViewController::view()
{
    loadViewIfNeeded();
    return m_view;
}

void UIViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before viewDidLoad, so that an override calling view() gets the view back instead of
    // starting the load again.
    m_viewLoaded = true;
    viewDidLoad();
}

UINavigationController *UIViewController::navigationController() const
{
    // The pointer is held as a QObject because the header only forward-declares the class;
    // setNavigationParent accepts nothing else, which makes the cast valid. It reads null once the
    // navigation controller is destroyed.
    return static_cast<UINavigationController *>(m_navigation.data());
}

UIViewController *UIViewController::topMostPresented()
{
    UIViewController *top = this;
    while (top->m_presented)
        top = top->m_presented;
    return top;
}

bool UIViewController::coversPresenter(const UIViewController *controller)
{
    // Automatic counts as covering, just like FullScreen.
    return controller->modalPresentationStyle() != ModalPresentationStyle::OverFullScreen;
}

void UIViewController::presentViewController(UIViewController *controller, bool animated, Completion completion)
{
    if (!controller)
        return;
    // A refused controller keeps its parent, and the completion does not run.
    if (m_presented) {
        qWarning("Attempt to present %s on %s which is already presenting %s.",
                 controller->metaObject()->className(), metaObject()->className(),
                 m_presented->metaObject()->className());
        return;
    }
    qCInfo(lcScreens, "presents %s", controller->metaObject()->className());
    m_presented = controller;
    controller->m_presenting = this;
    // The presenter now owns the controller, so destroying the presenter destroys everything
    // presented above it.
    controller->setParent(this);
    emit presentationChanged();
    controller->beginAppearance(animated);
    afterTransition(animated, std::move(completion));
}

void UIViewController::dismissViewControllerAnimated(bool animated, Completion completion)
{
    UIViewController *presenter = m_presented ? this : m_presenting.data();
    if (!presenter || !presenter->m_presented) {
        // With nothing to dismiss the completion still runs, from the queue.
        afterTransition(false, std::move(completion));
        return;
    }
    // Kept in a local because a listener to presentationChanged may present the next controller at
    // once, as UIWindow does with waiting prompts, and m_presented then names that one.
    UIViewController *dismissed = presenter->m_presented;
    qCInfo(lcScreens, "dismisses %s", dismissed->metaObject()->className());
    presenter->m_presented = nullptr;
    dismissed->m_presenting = nullptr;
    emit presenter->presentationChanged();
    if (coversPresenter(dismissed))
        presenter->beginAppearance(animated);
    // The dismissed controller lives until its completion has run (an alert's action needs it).
    afterTransition(animated, [completion = std::move(completion), dismissed = QPointer(dismissed)] {
        if (completion)
            completion();
        if (dismissed)
            dismissed->deleteLater();
    });
}

void UIViewController::showViewController(UIViewController *controller, QObject *)
{
    if (UINavigationController *navigation = navigationController())
        navigation->pushViewController(controller, true);
    else
        presentViewController(controller, true);
}

void UIViewController::beginAppearance(bool animated)
{
    if (animated)
        trackTransition();
    loadViewIfNeeded();
    viewWillAppear(animated);
    // Queued, not timed: viewDidAppear comes on a later turn of the main queue, which may be
    // before the slide has ended. The controller may be gone by then, hence the QPointer.
    DispatchQueue::main().async([self = QPointer<UIViewController>(this), animated] {
        if (self)
            self->viewDidAppear(animated);
    });
}

void UIViewController::transitionToSize(const QSizeF &size)
{
    // A view not yet loaded is skipped, but what is presented above it still hears of the size.
    if (m_viewLoaded)
        viewWillTransitionToSize(size);
    if (m_presented)
        m_presented->transitionToSize(size);
}

bool UIViewController::deliverKey(UIKeyInput key)
{
    if (m_presented) {
        // The presented controller's answer is dropped and the key reported as used, so it goes no
        // further.
        m_presented->deliverKey(key);
        return true;
    }
    return keyPressed(key);
}

void UIViewController::setNavigationParent(UINavigationController *navigation)
{
    m_navigation = navigation;
}
