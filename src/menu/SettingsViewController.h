#pragma once

#include "SettingsViewModel.h"
#include "screenkit/BaseViewController.h"

#include <memory>

class UILabel;
class UISegmentedControl;

// The speed unit: kilometres or miles per hour. A change is stored at once and announced with
// "setupSpeed", which the map screen follows.
class SettingsViewController : public BaseViewController, public SettingsViewModelDelegate
{
    Q_OBJECT
public:
    explicit SettingsViewController(QObject *parent = nullptr);

    std::unique_ptr<SettingsViewModelProtocol> viewModel;
    UILabel *speedLabel;
    UISegmentedControl *speedUnitSegment;

    void viewDidLoad() override;
    void indexChanged();

private:
    void setupSegmentedControl();
};
