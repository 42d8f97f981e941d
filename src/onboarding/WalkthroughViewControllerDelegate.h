#pragma once

// What the walkthrough reports to whoever shows it. Every operation is optional: the defaults
// do nothing.
class WalkthroughViewControllerDelegate
{
public:
    virtual ~WalkthroughViewControllerDelegate() = default;
    // The skip button, or the next button on the last page.
    virtual void walkthroughCloseButtonPressed() {}
    // The next button on any page but the last, before the scroll starts.
    virtual void walkthroughNextButtonPressed() {}
    // The previous button on any page but the first, before the scroll starts.
    virtual void walkthroughPrevButtonPressed() {}
    // Every time the page display is brought up to date.
    virtual void walkthroughPageDidChange(int pageNumber) { static_cast<void>(pageNumber); }
};

// A walkthrough page that follows the scrolling, for effects of its own.
class WalkthroughPage
{
public:
    virtual ~WalkthroughPage() = default;
    // `position`: the scroll view's horizontal content offset; `offset`: 1 while this page fills
    // the screen, 0 one page before, 2 one page after.
    virtual void walkthroughDidScrollTo(double position, double offset) = 0;
};
