/*
 * Runs the launch as one ordered sequence that ends at the first failure, with the reason in
 * m_launchError and the root screen not shown. The cloud configuration comes first among the steps
 * that can fail, because the install key is obtained through the database and the sign-in needs
 * both. The configuration and the sign-in stay in members, so they last as long as the delegate,
 * while the window belongs to the shared container's router.
 */
#include "AppDelegate.h"

#include "AppContainer.h"
#include "CloudConfiguration.h"
#include "FontRegistration.h"
#include "screenkit/InstallKey.h"
#include "QmlTypes.h"
#include "SceneRegistry.h"
#include "platform/database/Database.h"
#include "platform/foundation/LargeBlockRelease.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/PermissionPrompts.h"
#include "platform/services/PlatformSettingsViewController.h"
#include "platform/services/PushClient.h"
#include "platform/services/StoreReview.h"
#include "platform/storage/Storage.h"

namespace {
constexpr int PushLogLevel = 6;
}

AppDelegate::AppDelegate(Overrides overrides, QObject *parent) : QObject(parent), m_overrides(std::move(overrides)) {}

bool AppDelegate::didFinishLaunchingWithOptions(const std::optional<QVariantMap> &launchOptions)
{
    LargeBlockRelease::apply();
    registerScenes();
    registerAppQmlTypes();
    installPermissionPrompts();
    SKStoreReviewController::setReviewAddress(QUrl(buildSetting(QStringLiteral("StoreReviewURL"))));
    PlatformSettingsViewController::registerAsSettingsHandler();
    if (!configureCloudServices())
        return false;
    startPushClient(launchOptions);
    ref = Database::database()->reference();
    // Tells obtain() whether the database is the embedded one, judged by the URL in force after
    // any override.
    const bool databaseOnThisDevice = Database::database()->url() == QLatin1String("embedded");
    const QString installKey = InstallKey::obtain(UserDefaults::standard(), *ref, databaseOnThisDevice);
    // Routes recorded under a key the next start does not know would be hidden from it.
    if (auto unsaved = UserDefaults::standard().unsavedChanges()) {
        m_launchError = QStringLiteral("the install key cannot be stored, so nothing is recorded: %1").arg(*unsaved);
        return false;
    }
    // Assigned only once the defaults report nothing unsaved, so a key that could not be stored is
    // never put in use.
    InstallKey::assign(installKey);
    AppContainer::shared();
    // Comes before the root screen, so signIn() on the container is already set when the screens
    // are built.
    if (!startSignIn(installKey))
        return false;
    FontRegistration::registerOnce();
    showRootScreen();
    return true;
}

bool AppDelegate::configureCloudServices()
{
    // Kept in a member because startSignIn() later reads the auth address and the API key from it.
    m_configuration = CloudConfiguration::load(m_overrides.databaseUrl, m_overrides.storageUrl, m_overrides.authUrl);
    const CloudConfiguration &configuration = *m_configuration;
    if (auto error = Database::configure(configuration.databaseUrl)) {
        m_launchError = error->message;
        return false;
    }
    if (auto error = Storage::configure(configuration.storageUrl)) {
        m_launchError = error->message;
        return false;
    }
    // Reached only when both the database and the storage accepted their addresses; after a
    // failure photoDatabaseURL() still answers as it did before.
    configuration.makeCurrent();
    return true;
}

// On a hosted database the rules let only a signed-in owner reach the installation's node.
bool AppDelegate::startSignIn(const QString &installKey)
{
    // Having nothing to sign in to counts as success: the launch goes on and the container's
    // pointer stays null.
    if (!m_configuration->signsIn())
        return true;
    QString error;
    auto address = AuthServiceAddress::parse(m_configuration->authUrl, &error);
    if (!address) {
        m_launchError = error;
        return false;
    }
    m_signIn = std::make_unique<InstallationSignIn>(*address, m_configuration->apiKey, Database::database(), installKey);
    m_signIn->start();
    // The container gets a plain pointer; m_signIn remains the owner, so the pointer is good only
    // while this delegate lives.
    AppContainer::shared().setSignIn(m_signIn.get());
    return true;
}

void AppDelegate::startPushClient(const std::optional<QVariantMap> &launchOptions)
{
    PushClient::shared().setLogLevel(PushLogLevel);
    PushClient::shared().initialize(buildSetting(QStringLiteral("PushAppId")), launchOptions);
}

void AppDelegate::showRootScreen()
{
    UIWindow *window = AppContainer::shared().router().window();
    // The root goes in before the window is made visible, so the window does not appear empty.
    window->setRootViewController(makeRootScreen());
    window->makeKeyAndVisible();
}

void AppDelegate::applicationDidBecomeActive()
{
    qInfo("applicationDidBecomeActive");
}
