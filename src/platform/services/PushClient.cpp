/*
 * Asks for permission to send notifications and reports the outcome as a yes or no. An undecided
 * permission goes to the platform's own request; one already denied can instead lead to a dialog
 * offering the settings page, if the caller wants that. initialize() just records the application
 * identifier and does not touch permissions.
 */
#include "PushClient.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

#include <QRegularExpression>

namespace {
// The client's own dialog for a permission refused before: the settings page or nothing.
void offerSettings(const PushClient::PermissionAnswer &answer)
{
    UIWindow *window = UIWindow::keyWindow();
    UIViewController *top = window ? window->topMostController() : nullptr;
    // With nothing to present on, the answer is no, given on a later turn of the main queue.
    if (!top) {
        DispatchQueue::main().async([answer] { answer(false); });
        return;
    }
    auto *alert = new UIAlertController(localized(QStringLiteral("Notifications are off")),
                                        localized(QStringLiteral("You can turn on notifications for Tachora in Settings.")),
                                        UIAlertController::Style::Alert);
    alert->addAction(new UIAlertAction(localized(QStringLiteral("Cancel")), UIAlertAction::Style::Cancel,
                                       [answer](UIAlertAction *) { answer(false); }));
    alert->addAction(new UIAlertAction(localized(QStringLiteral("Open Settings")), UIAlertAction::Style::Default,
                                       [answer](UIAlertAction *) {
                                           // The answer is given at once and does not wait for
                                           // what the user does in settings; a permission turned
                                           // on there has to be read from PlatformPermissions
                                           // afterwards.
                                           UIApplication::shared().openURL(QUrl(UIApplication::openSettingsURLString()));
                                           answer(false);
                                       }));
    top->presentViewController(alert, true);
}
}

PushClient &PushClient::shared()
{
    static PushClient client;
    return client;
}

void PushClient::initialize(const QString &appId, const std::optional<QVariantMap> &)
{
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    // Expects hexadecimal groups of 8, 4, 4, 4 and 12 digits, 36 characters with the hyphens. A
    // mismatch is logged, but the identifier is still kept and the client counts as initialized.
    if (!uuid.match(appId).hasMatch())
        qWarning("Push client: the application identifier \"%s\" is not a UUID.", qPrintable(appId));
    m_appId = appId;
    m_initialized = true;
}

void PushClient::promptForPushNotifications(const PermissionAnswer &answer, bool fallbackToSettings)
{
    PlatformPermissions &permissions = PlatformPermissions::shared();
    // Applies to Denied alone: a permission not yet determined still gets the platform's prompt,
    // as does any request made without the fallback.
    if (fallbackToSettings && permissions.status(PermissionKind::Notifications) == PlatformPermissions::Denied) {
        // Like the platform's prompt, the offer comes up over whatever the app shows next.
        DispatchQueue::main().async([answer] { offerSettings(answer); });
        return;
    }
    // Narrows the status to a bool, so a request that ends undetermined is reported as false, just
    // like a refusal.
    permissions.request(PermissionKind::Notifications, QString(),
                        [answer](int status) { answer(status == PlatformPermissions::Granted); });
}
