/*
 * Runs the review prompt, whose state is the number of the tapped star, 0 until then. The message
 * and the close title are worked out from that number whenever they are read. A tap sets it once,
 * signals the change and opens the review address; closing is a separate step, so the thanks stay
 * up until dismissed.
 */
#include "StoreReviewPrompt.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIApplication.h"

StoreReviewPrompt::StoreReviewPrompt(QUrl reviewAddress, QObject *parent)
    : UIViewController(parent),
      m_reviewAddress(std::move(reviewAddress))
{
    setSceneUrl(QUrl(QStringLiteral("qrc:/services/ReviewPrompt.qml")));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void StoreReviewPrompt::viewDidLoad()
{
    view()->setBackgroundColor(Bundle::main().color(QStringLiteral("dimmingColor")));
}

QString StoreReviewPrompt::title() const
{
    return localized(QStringLiteral("Enjoying Tachora?"));
}

QString StoreReviewPrompt::message() const
{
    return m_chosenStars == 0 ? localized(QStringLiteral("Tap a star to rate it on the store."))
                              : localized(QStringLiteral("Thank you for your feedback! The store's page opens to "
                                                         "write your review."));
}

QString StoreReviewPrompt::closeTitle() const
{
    return m_chosenStars == 0 ? localized(QStringLiteral("Not Now")) : localized(QStringLiteral("Ok"));
}

void StoreReviewPrompt::userDidTapStar(int stars)
{
    // Only the first valid tap counts: after a 4, a later 5 changes nothing and opens no second
    // page. 0 has to be refused because it stands for "not answered".
    if (m_chosenStars != 0 || stars < 1 || stars > StarCount)
        return;
    // Set before the signal, since whoever re-reads the texts on it must already find the new
    // number.
    m_chosenStars = stars;
    emit answered();
    UIApplication::shared().openURL(m_reviewAddress);
}

void StoreReviewPrompt::userDidTapClose()
{
    dismissViewControllerAnimated(true);
}

bool StoreReviewPrompt::keyPressed(UIKeyInput key)
{
    // Before a star, Enter is reported as unhandled and leaves the prompt open.
    if (key == UIKeyInput::Escape || (key == UIKeyInput::Enter && m_chosenStars != 0)) {
        userDidTapClose();
        return true;
    }
    return false;
}
