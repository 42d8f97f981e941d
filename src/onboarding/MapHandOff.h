#pragma once

#include <functional>

class UIViewController;

// Makes the map screen; the composition root knows how.
using MapRootFactory = std::function<UIViewController *()>;

// The one way into the map screen: it becomes the root of a new navigation controller with the
// app's bar look, shown full screen from `presenter`.
void presentMapRoot(UIViewController *presenter, const MapRootFactory &makeMap);
