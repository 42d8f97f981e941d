/*
 * Styles a menu row once, when the cell is made. The icon and the title are left empty here: the
 * menu screen sets both each time it hands out a cell, so a reused cell keeps its colours, font
 * and shadow.
 */
#include "MenuCell.h"

#include "screenkit/ViewStyling.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

const QString MenuCell::ReuseIdentifier = QStringLiteral("menuCell");

// Each outlet is looked up by its name in MenuCell.qml, so renaming an item there means changing
// the string here as well.
MenuCell::MenuCell(QObject *parent)
    : UITableViewCell(ReuseIdentifier, QUrl(QStringLiteral("qrc:/storyboards/Menu/MenuCell.qml")), parent),
      menubackgroundView(outlet<UIView>(QStringLiteral("menubackgroundView"))),
      menuImageView(outlet<UIImageView>(QStringLiteral("menuImageView"))),
      titleLabel(outlet<UILabel>(QStringLiteral("titleLabel"))),
      disclosureImageView(outlet<UIImageView>(QStringLiteral("disclosureImageView")))
{
    // The panel as the layout draws it; the shadow is the app's grey one.
    menubackgroundView->setBackgroundColor(Bundle::main().color(QStringLiteral("generalBackgroundColor")));
    menubackgroundView->setCornerRadius(10);
    addGreyShadow(menubackgroundView, 0.3, 3);
    disclosureImageView->setImage(QStringLiteral("ic_disclosure"));
    disclosureImageView->setTintColor(Bundle::main().color(QStringLiteral("generalDisclosureColor")));
    menuImageView->setTintColor(Bundle::main().color(QStringLiteral("generalNavTextColor")));
    titleLabel->setFont(UIFont::named(QStringLiteral("Rubik-Medium"), 17));
}
