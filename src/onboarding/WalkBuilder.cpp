/*
 * Assembles the walkthrough from one storyboard, the pager scene first and then its page scenes,
 * and returns it without a delegate.
 */
#include "WalkBuilder.h"

#include "WalkthroughPageViewController.h"
#include "WalkthroughViewController.h"
#include "platform/ui/UIStoryboard.h"

WalkthroughViewController *WalkBuilder::make()
{
    const UIStoryboard storyboard(QStringLiteral("Walkthrough"));
    auto *walkthrough = storyboard.instantiate<WalkthroughViewController>(QStringLiteral("walk"));
    walkthrough->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    // The image numbers run opposite to the page numbers.
    const QList<QPair<QString, QString>> pages = {{QStringLiteral("walk1"), QStringLiteral("ic_onb3")},
                                                  {QStringLiteral("walk2"), QStringLiteral("ic_onb2")},
                                                  {QStringLiteral("walk3"), QStringLiteral("ic_onb1")}};
    // List order is page order, since addPage() appends: "walk1" with "ic_onb3" becomes page 0 and
    // "walk3" with "ic_onb1" page 2.
    for (const auto &[identifier, image] : pages)
        walkthrough->addPage(storyboard.instantiate<WalkthroughPageViewController>(identifier), image);
    return walkthrough;
}
