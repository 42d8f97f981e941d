#pragma once

#include "platform/ui/UIReusableCell.h"

class UILabel;

// A row of the route list: a fixed caption above the route's name, and under it when the route
// started, its distance and its duration.
class RouteListTableViewCell : public UITableViewCell
{
    Q_OBJECT
public:
    static const QString ReuseIdentifier;

    explicit RouteListTableViewCell(QObject *parent = nullptr);

    UILabel *recordNameLabel;
    UILabel *recordTitleLabel;
    UILabel *recordDetailLabel;
};
