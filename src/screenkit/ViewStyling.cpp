/*
 * Sets a view's shadow and turns off the clipping and masking that would cut it away, since a
 * shadow falls outside the view's bounds.
 */
#include "ViewStyling.h"

#include "platform/ui/UIView.h"

namespace {
void letShadowShow(UIView *view)
{
    view->setClipsToBounds(false);
    view->setMasksToBounds(false);
}
}

void addShadow(UIView *view, double offsetWidth, double offsetHeight, const QColor &shadowColor,
               const QColor &backgroundColor, double opacity, double radius)
{
    letShadowShow(view);
    view->setShadowColor(shadowColor);
    view->setShadowOpacity(opacity);
    view->setShadowOffset(QSizeF(offsetWidth, offsetHeight));
    view->setShadowRadius(radius);
    // Only this style paints the layer's background; addGreyShadow() leaves the one the view has.
    view->setLayerBackgroundColor(backgroundColor);
}

void addGreyShadow(UIView *view, double opacity, double radius)
{
    view->setShadowColor(QColor::fromRgbF(0.31978f, 0.34414f, 0.37822f, 0.50773f));
    view->setShadowOffset(QSizeF(1, 1));
    view->setShadowOpacity(opacity);
    view->setShadowRadius(radius);
    letShadowShow(view);
}
