#pragma once

class UIView;
class UIViewController;

// The loading overlay of a screen: a transparent view over the whole screen with a large
// spinner in the middle, which takes every touch while it is shown. Showing twice gives one
// overlay; hiding fades it out over 0.3 s and then removes it; hiding none does nothing.
void showLoadingOverlay(UIViewController *controller);
void hideLoadingOverlay(UIViewController *controller);
// The overlay shown now, or null.
UIView *loadingOverlay(const UIViewController *controller);
