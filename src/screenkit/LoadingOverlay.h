#pragma once

#include <optional>

class UIView;
class UIViewController;

// The loading overlay of a screen: a transparent view over the whole screen with a large
// spinner in the middle, which takes every touch while it is shown. Showing twice gives one
// overlay; hiding fades it out over 0.3 s and then removes it; hiding none does nothing.
void showLoadingOverlay(UIViewController *controller);
void hideLoadingOverlay(UIViewController *controller);
// Tells the overlay shown now how far its work has come (0 to 1): the spinner becomes a ring
// that fills, with the percentage inside. Does nothing without an overlay.
void showLoadingProgress(UIViewController *controller, double fraction);
// The overlay shown now, or null.
UIView *loadingOverlay(const UIViewController *controller);
// How far the work of the overlay shown now has come (0 to 1); none without an overlay or
// before its work told any.
std::optional<double> loadingProgress(const UIViewController *controller);
