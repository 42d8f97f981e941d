#pragma once

#include <functional>

class UIViewController;

// The screens that the map screen's archive, menu and photo buttons open, handed in by whoever
// builds the map screen; an empty factory leaves its button inert. `reviewDue` counts one load of
// the map screen and says whether to ask for the store review; empty, the screen never asks.
struct MapScreens
{
    using Factory = std::function<UIViewController *()>;
    Factory archive;
    Factory menu;
    Factory photos;
    std::function<bool()> reviewDue;
};
