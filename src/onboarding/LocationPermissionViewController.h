#pragma once

#include "LocationPermissionViewModel.h"
#include "MapHandOff.h"
#include "platform/location/CLLocationManagerDelegate.h"
#include "screenkit/BaseViewController.h"

#include <memory>

class CLLocationManager;
class UIButton;
class UILabel;

// Explains what the location is used for and asks for it at all times (continue) or not (not
// now); either way it goes straight on to the map screen.
class LocationPermissionViewController : public BaseViewController,
                                         public CLLocationManagerDelegate,
                                         public LocationPermissionViewModelDelegate
{
    Q_OBJECT
public:
    explicit LocationPermissionViewController(QObject *parent = nullptr);
    ~LocationPermissionViewController() override;

    UILabel *titleLabel;
    UILabel *perDesLabel;
    UILabel *perTitleLabel;
    UIButton *continueButton;
    UIButton *notNowButton;
    std::unique_ptr<LocationPermissionViewModelProtocol> viewModel;
    CLLocationManager *locationManager;
    // The map screen, for the hand-off.
    MapRootFactory makeMap;

    void viewDidLoad() override;

    void allowLocationButtonTapped();
    void notNowButtonTapped();

    UIViewController *presentingScreen() override { return this; }

    void locationManagerDidUpdateLocations(CLLocationManager *manager, const QList<CLLocation> &locations) override;
    void locationManagerDidFailWithError(CLLocationManager *manager, CLError error) override;

private:
    void showMap();
};
