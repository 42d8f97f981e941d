/*
 * Sets up a row from its QML layout, binding the three labels once when the cell is made; the
 * route list then fills in title and detail for each row it shows.
 */
#include "RouteListTableViewCell.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"

const QString RouteListTableViewCell::ReuseIdentifier = QStringLiteral("RouteListTableViewCell");

RouteListTableViewCell::RouteListTableViewCell(QObject *parent)
    : UITableViewCell(ReuseIdentifier, QUrl(QStringLiteral("qrc:/storyboards/RouteList/RouteListTableViewCell.qml")),
                      parent),
      recordNameLabel(outlet<UILabel>(QStringLiteral("recordNameLabel"))),
      recordTitleLabel(outlet<UILabel>(QStringLiteral("recordTitleLabel"))),
      recordDetailLabel(outlet<UILabel>(QStringLiteral("recordDetailLabel")))
{
    recordNameLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 13));
    recordTitleLabel->setFont(UIFont::named(QStringLiteral("Rubik-Medium"), 18));
    recordDetailLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 13));
    // Set once here because the caption is the same for every route; cellForRow does not touch it.
    recordNameLabel->setText(localized(QStringLiteral("Record Name")));
}
