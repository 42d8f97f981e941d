/*
 * Plays the start animation once and then picks the next screen: the map if the walkthrough-closed
 * key is stored, otherwise the walkthrough. The animation's completion and the path taken when it
 * fails to load both lead to decideStartScreen(), which acts once. The screen is also the
 * walkthrough's delegate: closing the walkthrough stores the key, dismisses it and presents the
 * notification permission screen, which carries the map factory on.
 */
#include "SplashViewController.h"

#include "NotificationPermissionBuilder.h"
#include "NotificationPermissionViewController.h"
#include "WalkBuilder.h"
#include "WalkthroughViewController.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/LottieAnimationView.h"

#include <QPointer>

namespace {
const QString SplashAnimation = QStringLiteral("sp_N");
}

void SplashViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QString error;
    auto animation = LottieAnimation::load(SplashAnimation, &error);
    if (!animation) {
        // No start may hang on the splash: go on as if the animation had played.
        qWarning("Splash: %s; going on without it.", qPrintable(error));
        // Queued rather than called directly, so that presenting starts after viewDidLoad() has
        // returned; QPointer covers a screen destroyed before the block runs.
        DispatchQueue::main().async([splash = QPointer(this)] {
            if (splash)
                splash->decideStartScreen();
        });
        return;
    }
    animationView = new LottieAnimationView(std::move(animation));
    view()->addSubview(animationView);
    animationView->pinEdgesToSuperview();
    animationView->setLoopMode(LottieAnimationPlayer::LoopMode::PlayOnce);
    // The player dies with this screen and drops its completion then.
    animationView->play([this](bool) { decideStartScreen(); });
}

void SplashViewController::decideStartScreen()
{
    if (m_decided)
        return;
    // Set before anything is presented, so a further call cannot present a second screen.
    m_decided = true;
    SplashViewModelDelegate *delegate = viewModel ? viewModel->delegate : nullptr;
    if (!delegate)
        return;
    // Only the key's presence counts, not its value.
    if (UserDefaults::standard().contains(DefaultsKeys::WalkthroughClosed))
        presentMapRoot(delegate->presentingScreen(), makeMap);
    else
        showWalkthrough(delegate->presentingScreen());
}

void SplashViewController::showWalkthrough(UIViewController *presenter)
{
    WalkthroughViewController *walkthrough = WalkBuilder::make();
    walkthrough->delegate = this;
    presenter->presentViewController(walkthrough, true);
}

void SplashViewController::walkthroughCloseButtonPressed()
{
    // A second tap while the walkthrough leaves would end what follows it instead.
    if (!qobject_cast<WalkthroughViewController *>(presentedViewController()))
        return;
    // Stored before the permission screens are shown, so a start after quitting during them goes
    // straight to the map.
    UserDefaults::standard().setInteger(DefaultsKeys::WalkthroughClosed, 1);
    // Dismissed first, because the notification screen is presented from this same controller.
    dismissViewControllerAnimated(true);
    NotificationPermissionViewController *notification = NotificationPermissionBuilder::make(makeMap);
    notification->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    presentViewController(notification, true);
}

void SplashViewController::walkthroughPageDidChange(int pageNumber)
{
    qInfo("Walkthrough page %d", pageNumber);
}
