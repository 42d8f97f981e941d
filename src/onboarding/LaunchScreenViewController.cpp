/*
 * Fills in the launch screen's texts and hands over to the map when the screen appears. The map
 * factory has to be set before that moment, or the screen stays as it is.
 */
#include "LaunchScreenViewController.h"

#include "screenkit/DarkColor.h"
#include "MapHandOff.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UILabel.h"

LaunchScreenViewController::LaunchScreenViewController(QObject *parent)
    : BaseViewController(parent),
      appNameLabel(outlet<UILabel>(QStringLiteral("appNameLabel"))),
      taglineLabel(outlet<UILabel>(QStringLiteral("taglineLabel")))
{
}

void LaunchScreenViewController::viewDidLoad()
{
    view()->setBackgroundColor(darkColor());
    appNameLabel->setText(QStringLiteral("Tachora"));
    appNameLabel->setFont(UIFont::named(QStringLiteral("Rubik-Bold"), 44));
    appNameLabel->setTextAlignment(UILabel::Center);
    taglineLabel->setText(localized(QStringLiteral("GPS speedometer and route recorder")));
    taglineLabel->setFont(UIFont::named(QStringLiteral("Rubik-Light"), 17));
    taglineLabel->setTextColor(Bundle::main().color(QStringLiteral("lightTextColor")));
    taglineLabel->setTextAlignment(UILabel::Center);
}

void LaunchScreenViewController::viewDidAppear(bool)
{
    // Without a map factory (a scene shown on its own) there is nothing to hand over to.
    if (m_handedOff || !makeMap)
        return;
    // Set before presenting, because viewDidAppear can run again, for instance when something
    // shown over this screen closes. A second run then finds the flag and does not present another
    // map.
    m_handedOff = true;
    presentMapRoot(this, makeMap);
}
