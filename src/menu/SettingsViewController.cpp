/*
 * Lets the user choose the speed unit and keeps the choice in the user defaults. Segment 0 stands
 * for km/h and segment 1 for mph, both when the stored text is read on loading and when a change
 * is written back. The segment titles and the stored texts are the same constants, so rewording a
 * title also changes what is stored.
 */
#include "SettingsViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "screenkit/StoredNames.h"

namespace {
const QString &UnitKey = DefaultsKeys::SpeedUnit;
const QString Kmh = QStringLiteral("km/h");
const QString Mph = QStringLiteral("mph");
const QColor UnitBlue = QColor::fromRgbF(0.29411766f, 0.42745098f, 1.0f, 1.0f);
}

SettingsViewController::SettingsViewController(QObject *parent)
    : BaseViewController(parent),
      speedLabel(outlet<UILabel>(QStringLiteral("speedLabel"))),
      speedUnitSegment(outlet<UISegmentedControl>(QStringLiteral("speedUnitSegment")))
{
    // The layout's segment titles and rounded corners.
    speedUnitSegment->setTitles({Kmh, Mph});
    speedUnitSegment->setCornerRadius(8);
}

void SettingsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The view model has to be set before the view loads; the check exists only in builds with
    // assertions on.
    Q_ASSERT(viewModel);
    setupSegmentedControl();
    navigationItem()->setTitle(localized(QStringLiteral("Settings")));
    speedLabel->setText(localized(QStringLiteral("Speed")));
    setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QString());
}

// Kilometres per hour exactly when the stored text is "km/h"; anything else, or nothing, reads
// as miles per hour.
void SettingsViewController::setupSegmentedControl()
{
    // Selected before the ValueChanged handler is attached, so showing the stored unit cannot
    // write it back or post a change.
    speedUnitSegment->setSelectedSegmentIndex(UserDefaults::standard().string(UnitKey) == Kmh ? 0 : 1);
    speedUnitSegment->setTitleColor(UnitBlue, false);
    speedUnitSegment->setTitleColor(Qt::white, true);
    speedUnitSegment->addTarget(UIControl::Event::ValueChanged, [this](UIControl *) { indexChanged(); });
    speedUnitSegment->setBorderColor(UnitBlue);
    speedUnitSegment->setLayerBackgroundColor(Qt::white);
}

void SettingsViewController::indexChanged()
{
    // Stored before the notification goes out, so an observer that reads the setting in response
    // finds the new unit.
    UserDefaults::standard().setString(UnitKey, speedUnitSegment->selectedSegmentIndex() == 0 ? Kmh : Mph);
    NotificationCenter::defaultCenter().post(QStringLiteral("setupSpeed"));
}
