/*
 * Puts a transparent view with a spinner over a screen and takes it away again with a fade. The
 * controller itself carries the link to its overlay, as a dynamic property, so the functions here
 * share no other state. Showing sets that link, the progress functions follow it to the spinner,
 * and the end of the fade clears it.
 */
#include "LoadingOverlay.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>
#include <algorithm>

namespace {
constexpr auto OverlayProperty = "loadingOverlay";
constexpr double FadeSeconds = 0.3;
const QSizeF LargeIndicatorSize(37, 37);

void remember(UIViewController *controller, UIView *overlay)
{
    // A guarded pointer reads as null once the view is destroyed, for instance together with its
    // screen. The type must be exactly the one loadingOverlay() asks the variant for, or the
    // lookup gives null.
    controller->setProperty(OverlayProperty, QVariant::fromValue(QPointer<QObject>(overlay)));
}
}

UIView *loadingOverlay(const UIViewController *controller)
{
    return qobject_cast<UIView *>(controller->property(OverlayProperty).value<QPointer<QObject>>().data());
}

void showLoadingOverlay(UIViewController *controller)
{
    if (loadingOverlay(controller))
        return;
    UIView *screen = controller->view();
    auto *overlay = new UIView;
    overlay->setObjectName(QStringLiteral("loadingOverlay"));
    overlay->setFrame(screen->bounds());
    overlay->setBackgroundColor(QColor(255, 255, 255, 0));
    auto *indicator = new UIActivityIndicatorView;
    indicator->setLarge(true);
    indicator->setColor(Bundle::main().color(QStringLiteral("mainBackgroundColor")));
    const QPointF centre(screen->bounds().width() / 2, screen->bounds().height() / 2);
    // The frame is placed by its corner, so half the spinner's size comes off the centre: on a 320
    // by 480 screen the corner lies at (141.5, 221.5).
    indicator->setFrame(QRectF(centre - QPointF(LargeIndicatorSize.width() / 2, LargeIndicatorSize.height() / 2),
                               LargeIndicatorSize));
    indicator->startAnimating();
    overlay->addSubview(indicator);
    screen->addSubview(overlay);
    remember(controller, overlay);
}

namespace {
UIActivityIndicatorView *indicatorOf(const UIViewController *controller)
{
    if (UIView *overlay = loadingOverlay(controller)) {
        for (UIView *view : overlay->subviews()) {
            if (auto *indicator = qobject_cast<UIActivityIndicatorView *>(view))
                return indicator;
        }
    }
    return nullptr;
}
}

void showLoadingProgress(UIViewController *controller, double fraction)
{
    // Clamping also keeps negative values out, which loadingProgress() reads as no progress told
    // yet.
    if (UIActivityIndicatorView *indicator = indicatorOf(controller))
        indicator->setProgress(std::clamp(fraction, 0.0, 1.0));
}

std::optional<double> loadingProgress(const UIViewController *controller)
{
    const UIActivityIndicatorView *indicator = indicatorOf(controller);
    if (!indicator || indicator->progress() < 0)
        return std::nullopt;
    return indicator->progress();
}

void hideLoadingOverlay(UIViewController *controller)
{
    UIView *overlay = loadingOverlay(controller);
    if (!overlay)
        return;
    QPointer<UIViewController> owner(controller);
    QPointer<UIView> fading(overlay);
    // The screen may close during the fade, so the completion holds guarded pointers and checks
    // each before use. The link is cleared only here, so until then loadingOverlay() still returns
    // the fading view.
    UIView::animate(FadeSeconds, [overlay] { overlay->setAlpha(0); }, [owner, fading](bool) {
        if (!fading)
            return;
        fading->removeFromSuperview();
        fading->deleteLater();
        if (owner)
            remember(owner, nullptr);
    });
}
