/*
 * Fills in the labels and buttons of a permission screen through localized(); all five controls
 * must be set before the call, since each is dereferenced directly.
 */
#include "PermissionScreenTexts.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

void showPermissionTexts(const PermissionScreenControls &controls, const PermissionScreenKeys &keys)
{
    controls.heading->setText(localized(keys.heading));
    controls.title->setText(localized(keys.title));
    controls.description->setText(localized(keys.description));
    controls.continueButton->setTitle(localized(QStringLiteral("CONTINUE")));
    controls.notNowButton->setTitle(localized(QStringLiteral("Not now")));
}
