#pragma once

class WalkthroughViewController;

struct WalkBuilder
{
    // The walkthrough with its three pages, full screen; the caller sets its delegate.
    static WalkthroughViewController *make();
};
