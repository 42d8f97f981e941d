#include "RouteReadFailureAlert.h"

#include "screenkit/UtilsClass.h"
#include "platform/database/DatabaseError.h"
#include "platform/foundation/Bundle.h"

void showRouteReadFailure(UIViewController *presenter, const DatabaseError &error)
{
    UtilsClass::shared().showAlert(presenter, localized(QStringLiteral("Alert")),
                                   localized(QStringLiteral("Your routes could not be read.")) + u'\n' + error.message,
                                   localized(QStringLiteral("Ok")));
}
