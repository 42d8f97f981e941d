#pragma once

#include "MapHandOff.h"
#include "screenkit/BaseViewController.h"

class UILabel;

// The first screen of the window: the app's name on its dark colour, over which the map screen
// is shown as soon as it appears.
class LaunchScreenViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit LaunchScreenViewController(QObject *parent = nullptr);

    UILabel *appNameLabel;
    UILabel *taglineLabel;
    MapRootFactory makeMap;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    bool m_handedOff = false;
};
