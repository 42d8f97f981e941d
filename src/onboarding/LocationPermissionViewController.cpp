/*
 * Explains why the app wants the location and leads on to the map from either button. Allowing
 * starts the location manager and, if the user has not decided yet, asks for permission; the other
 * button skips both. The map is shown at once in either case, without waiting for the answer, so
 * positions and failures arrive while this screen lies beneath it.
 */
#include "LocationPermissionViewController.h"

#include "PermissionScreenTexts.h"
#include "platform/location/CLLocationManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

LocationPermissionViewController::LocationPermissionViewController(QObject *parent)
    : BaseViewController(parent),
      titleLabel(outlet<UILabel>(QStringLiteral("titleLabel"))),
      perDesLabel(outlet<UILabel>(QStringLiteral("perDesLabel"))),
      perTitleLabel(outlet<UILabel>(QStringLiteral("perTitleLabel"))),
      continueButton(outlet<UIButton>(QStringLiteral("continueButton"))),
      notNowButton(outlet<UIButton>(QStringLiteral("notNowButton"))),
      locationManager(new CLLocationManager(this))
{
    // The storyboard's connections.
    continueButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { allowLocationButtonTapped(); });
    notNowButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { notNowButtonTapped(); });
}

LocationPermissionViewController::~LocationPermissionViewController()
{
    // The manager is a child object, destroyed only after this class's own part is gone. Clearing
    // the delegate first keeps a late callback from reaching a half-destroyed screen.
    locationManager->setDelegate(nullptr);
}

void LocationPermissionViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // No early hand-off to the map here: the screen is seen first, its buttons lead on.
    showPermissionTexts({titleLabel, perTitleLabel, perDesLabel, continueButton, notNowButton},
                        {QStringLiteral("PERMISSIONLOC"), QStringLiteral("LOCTITLE"), QStringLiteral("LOCDES")});
}

void LocationPermissionViewController::allowLocationButtonTapped()
{
    if (presentedViewController())
        return;
    // Set before the updates start, so that the first position or failure has a receiver.
    locationManager->setDelegate(this);
    locationManager->startUpdatingLocation();
    // Permission is requested only while it is undecided; after a decision the system does not ask
    // again.
    if (CLLocationManager::authorizationStatus() == kCLAuthorizationStatusNotDetermined) {
        locationManager->requestAlwaysAuthorization();
        locationManager->requestLocation();
    }
    showMap();
}

void LocationPermissionViewController::notNowButtonTapped()
{
    showMap();
}

void LocationPermissionViewController::showMap()
{
    // The map is shown once; a tap that reaches this screen through it does nothing.
    if (presentedViewController())
        return;
    // Without a delegate the screen stays; nothing is reported.
    if (LocationPermissionViewModelDelegate *delegate = viewModel ? viewModel->delegate : nullptr)
        presentMapRoot(delegate->presentingScreen(), makeMap);
}

void LocationPermissionViewController::locationManagerDidUpdateLocations(CLLocationManager *manager,
                                                                         const QList<CLLocation> &locations)
{
    if (locations.isEmpty())
        return;
    const CLLocationCoordinate2D coordinate = locations.constLast().coordinate();
    qInfo("Location permission screen: location %.6f, %.6f", coordinate.latitude, coordinate.longitude);
    // One delivery is enough here, so the first one that holds a position ends the updates started
    // by the button.
    manager->stopUpdatingLocation();
}

void LocationPermissionViewController::locationManagerDidFailWithError(CLLocationManager *, CLError)
{
    qWarning("Failed to get users location.");
}
