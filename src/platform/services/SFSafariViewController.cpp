/*
 * Shows a web address on a full-screen page with one button that hands the address over to be
 * opened and one that closes the page. The constructor binds the outlets by name and picks the QML
 * scene; texts, looks and button actions follow in viewDidLoad. The address is fixed at
 * construction, and the title, the label and the open action all read that one value.
 */
#include "SFSafariViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

SFSafariViewController::SFSafariViewController(QUrl url, QObject *parent)
    : UIViewController(parent),
      addressLabel(outlet<UILabel>(QStringLiteral("addressLabel"))),
      openButton(outlet<UIButton>(QStringLiteral("openButton"))),
      doneButton(outlet<UIButton>(QStringLiteral("doneButton"))),
      m_url(std::move(url))
{
    setSceneUrl(QUrl(QStringLiteral("qrc:/services/Browser.qml")));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void SFSafariViewController::viewDidLoad()
{
    // The title carries the host alone, while the label shows the whole address with its path and
    // query.
    navigationItem()->setTitle(m_url.host());
    addressLabel->setText(m_url.toString());
    openButton->setTitle(localized(QStringLiteral("Open in Browser")));
    doneButton->setTitle(localized(QStringLiteral("Done")));
    styleControls();
    // Opening does not dismiss the page: it stays until "Done" or a go-back key closes it.
    openButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { UIApplication::shared().openURL(m_url); });
    doneButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { dismissViewControllerAnimated(true); });
}

// The browser's own light look, whatever the app's colours are.
void SFSafariViewController::styleControls()
{
    const QColor tint(0, 122, 255);
    addressLabel->setTextColor(QColor(60, 60, 67));
    addressLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 14));
    doneButton->setTitleColor(tint);
    openButton->setTitleColor(Qt::white);
    openButton->setBackgroundColor(tint);
    openButton->setCornerRadius(12);
}

bool SFSafariViewController::keyPressed(UIKeyInput key)
{
    if (!isGoBack(key))
        return false;
    dismissViewControllerAnimated(true);
    return true;
}
