/*
 * Puts a picture from an address into an image view. setImageWithURL resets the view to its
 * placeholder, then hands the address to the shared ImageLoader, whose completion swaps the
 * picture in. A counter kept as a dynamic property on the view ties each completion to its
 * request, so a late answer to an earlier request is dropped.
 */
#include "WebImage.h"

#include "ImageLoader.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIImageView.h"

#include <QDebug>
#include <QPointer>

namespace {
const char *const RequestProperty = "webImageRequest";
const QString SpinnerName = QStringLiteral("webImageActivityIndicator");

void removeSpinner(UIImageView *view)
{
    // Walks its own copy of the list, so that taking subviews out cannot disturb the loop.
    for (UIView *subview : QList<UIView *>(view->subviews())) {
        if (subview->objectName() == SpinnerName) {
            subview->removeFromSuperview();
            subview->deleteLater();
        }
    }
}

// A spinner that covers the view and keeps covering it when the view's frame changes.
void addSpinner(UIImageView *view)
{
    auto *spinner = new UIActivityIndicatorView;
    spinner->setObjectName(SpinnerName);
    spinner->setFrame(view->bounds());
    spinner->startAnimating();
    // The spinner is the connection's context, so the connection ends when the spinner is
    // destroyed.
    QObject::connect(view, &UIView::changed, spinner, [view, spinner] { spinner->setFrame(view->bounds()); });
    view->addSubview(spinner);
}
}

std::optional<QUrl> imageAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

void setImageWithURL(UIImageView *view, const std::optional<QUrl> &url, const WebImageOptions &options)
{
    const bool hasPlaceholder = !options.placeholder.isEmpty() && !Bundle::main().imageUrl(options.placeholder).isEmpty();
    view->setImage(hasPlaceholder ? options.placeholder : QString());
    view->setPicture(QImage());
    removeSpinner(view);
    // An unset property reads as 0, so the first request is 1. The number rises even when there is
    // no address, which makes loads still under way stale.
    const quint64 request = view->property(RequestProperty).toULongLong() + 1;
    view->setProperty(RequestProperty, request);
    if (!url)
        return;
    if (options.showsActivityIndicator)
        addSpinner(view);
    // The view may be destroyed before the load ends; the guarded pointer then reads null.
    QPointer<UIImageView> target(view);
    ImageLoader::shared().load(*url, [target, request, options](const QImage &image, const QString &error) {
        if (!target || target->property(RequestProperty).toULongLong() != request)
            return;
        removeSpinner(target);
        if (image.isNull()) {
            qInfo().noquote() << error;
            return;
        }
        QImage scaled = image;
        scaled.setDevicePixelRatio(options.scale);
        target->setPicture(scaled, options.fadeSeconds);
    });
}
