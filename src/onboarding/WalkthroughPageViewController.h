#pragma once

#include "platform/ui/UIViewController.h"

// One page of the walkthrough ("walk1" to "walk3"): the pager gives it its image; the texts
// stand in the pager, over all pages.
class WalkthroughPageViewController : public UIViewController
{
    Q_OBJECT
public:
    using UIViewController::UIViewController;
};
