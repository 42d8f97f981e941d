#pragma once

#include "BaseViewController.h"

class UILabel;

// The first screen of the window: the app's name on its dark colour.
class LaunchScreenViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit LaunchScreenViewController(QObject *parent = nullptr);

    UILabel *appNameLabel;
    UILabel *taglineLabel;

    void viewDidLoad() override;
};
