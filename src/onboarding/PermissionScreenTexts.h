#pragma once

#include <QString>

class UIButton;
class UILabel;

// The controls both permission screens share.
struct PermissionScreenControls
{
    UILabel *heading;
    UILabel *title;
    UILabel *description;
    UIButton *continueButton;
    UIButton *notNowButton;
};

// The localisation keys of one screen's heading, title and description.
struct PermissionScreenKeys
{
    QString heading;
    QString title;
    QString description;
};

// Sets the screen's texts: its own three, and the two buttons' titles that both screens share.
void showPermissionTexts(const PermissionScreenControls &controls, const PermissionScreenKeys &keys);
