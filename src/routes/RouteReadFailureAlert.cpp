/*
 * Shows a one-button alert over the given presenter, with a localized sentence followed on a new
 * line by the reason, exactly as passed in.
 */
#include "RouteReadFailureAlert.h"

#include "screenkit/UtilsClass.h"
#include "platform/foundation/Bundle.h"

void showRouteReadFailure(UIViewController *presenter, const QString &reason)
{
    UtilsClass::shared().showAlert(presenter, localized(QStringLiteral("Alert")),
                                   localized(QStringLiteral("Your routes could not be read.")) + u'\n' + reason,
                                   localized(QStringLiteral("Ok")));
}
