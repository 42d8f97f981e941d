#pragma once

#include <QColor>

class UIView;

// The shadow styles of the app's panels and buttons. Both let the shadow show outside the
// view: it stops clipping to its bounds and its layer stops masking.
void addShadow(UIView *view, double offsetWidth, double offsetHeight, const QColor &shadowColor,
               const QColor &backgroundColor, double opacity, double radius);
void addGreyShadow(UIView *view, double opacity, double radius);
