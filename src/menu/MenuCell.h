#pragma once

#include "platform/ui/UIReusableCell.h"

class UIImageView;
class UILabel;
class UIView;

// A row of the menu: a raised panel with the entry's icon, its title and a disclosure arrow.
class MenuCell : public UITableViewCell
{
    Q_OBJECT
public:
    static const QString ReuseIdentifier;

    explicit MenuCell(QObject *parent = nullptr);

    UIView *menubackgroundView;
    UIImageView *menuImageView;
    UILabel *titleLabel;
    UIImageView *disclosureImageView;
};
