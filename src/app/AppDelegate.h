#pragma once

#include "InstallationSignIn.h"
#include "platform/database/DatabaseReference.h"

#include "CloudConfiguration.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class UIViewController;

// The application's delegate: runs the launch sequence once per process, before the first
// screen is shown.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // Portrait, upside down, landscape left and landscape right.
    static constexpr int AllOrientations = 30;

    struct Overrides
    {
        QString databaseUrl;
        QString storageUrl;
        QString authUrl;
    };

    explicit AppDelegate(Overrides overrides = {}, QObject *parent = nullptr);

    // The launch sequence. Answers true; false only when a configured backend cannot be used or
    // a new install key cannot be stored, with the reason in launchError().
    bool didFinishLaunchingWithOptions(const std::optional<QVariantMap> &launchOptions);
    QString launchError() const { return m_launchError; }

    void applicationDidBecomeActive();
    int supportedInterfaceOrientations() const { return orientationLock; }

    std::optional<DatabaseReference> ref;
    int orientationLock = AllOrientations;

private:
    bool configureCloudServices();
    bool startSignIn(const QString &installKey);
    void startPushClient(const std::optional<QVariantMap> &launchOptions);
    void showRootScreen();

    Overrides m_overrides;
    QString m_launchError;
    std::optional<CloudConfiguration> m_configuration;
    std::unique_ptr<InstallationSignIn> m_signIn;
};

// The screen the launch puts into the window.
UIViewController *makeRootScreen();

class MapViewController;
// The map screen with the doors to the other screens, as the launch hands it over.
MapViewController *makeMapScreen();
