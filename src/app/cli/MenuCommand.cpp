/*
 * Runs the menu commands by driving the live screens. Each command goes through openMenu, which
 * waits for the map screen, taps its menu button and hands back the loaded menu, or null after
 * writing the reason to `err`. The commands that go further select a table row by position and
 * follow the screen or alert it brings up. Results are read back from labels and alerts, so the
 * printed JSON tells what a user would see.
 */
#include "MenuCommand.h"

#include "MapScreenDriver.h"
#include "menu/MenuCell.h"
#include "menu/MenuViewController.h"
#include "menu/SettingsViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "speedometer/MapViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Positions in the menu's table, counted from 0. They must follow the menu's row order, since a
// row is selected by number and its title is not checked.
constexpr int SettingsRow = 0;
constexpr int DeleteAccountRow = 4;

void print(QTextStream &out, const QJsonObject &object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
}

// The menu, opened with the map screen's menu button.
MenuViewController *openMenu(QTextStream &err)
{
    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map || !map->navigationController()) {
        err << "tachora: the map screen did not appear\n";
        return nullptr;
    }
    map->menuButton->touchUpInside();
    auto *menu = MapScreenDriver::waitForTopScreen<MenuViewController>(map->navigationController());
    if (!menu || !menu->isViewLoaded())
        err << "tachora: the menu did not appear\n";
    return menu && menu->isViewLoaded() ? menu : nullptr;
}

QStringList rowTitles(MenuViewController *menu)
{
    QStringList titles;
    const int rows = menu->numberOfRows(menu->tableView);
    for (int row = 0; row < rows; ++row) {
        auto *cell = qobject_cast<MenuCell *>(menu->cellForRow(menu->tableView, row));
        // A row that is not a MenuCell still adds an entry, so an index in the list stays equal to
        // the row number.
        titles << (cell ? cell->titleLabel->text() : QString());
    }
    return titles;
}

// The alert that the deletion shows once it has finished (the confirmation has gone by then).
UIAlertController *waitForOutcome(MenuViewController *menu)
{
    // An alert counts only once the loading overlay has left the menu. If the wait runs out, the
    // last look gives null and the caller reports an unfinished deletion.
    const auto outcome = [menu] {
        return loadingOverlay(menu) == nullptr ? qobject_cast<UIAlertController *>(menu->presentedViewController())
                                               : nullptr;
    };
    runMainQueueUntil([&] { return outcome() != nullptr; }, 30000);
    return outcome();
}
}

int runMenuCommand(QTextStream &out, QTextStream &err)
{
    MenuViewController *menu = openMenu(err);
    if (!menu)
        return 1;
    print(out, {{"titles", QJsonArray::fromStringList(rowTitles(menu))}, {"version", menu->versionLabel->text()}});
    return 0;
}

int runSettingsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QStringList units = {QStringLiteral("km/h"), QStringLiteral("mph")};
    // indexOf gives -1 for an unknown unit, the same value as a wrong number of arguments, so one
    // test covers both. The list must keep the order of the segments: "mph" is at index 1 and
    // selects segment 1.
    const int segment = arguments.size() == 1 ? int(units.indexOf(arguments.first())) : -1;
    if (segment < 0) {
        err << "tachora: settings needs one unit: km/h or mph\n";
        return 2;
    }
    MenuViewController *menu = openMenu(err);
    if (!menu)
        return 1;
    menu->tableView->userDidSelect(SettingsRow);
    auto *settings = MapScreenDriver::waitForTopScreen<SettingsViewController>(menu->navigationController());
    if (!settings || !settings->isViewLoaded()) {
        err << "tachora: the settings screen did not appear\n";
        return 1;
    }
    settings->speedUnitSegment->userSelect(segment);
    print(out, {{"unit", MapScreenDriver::waitForMapScreen()->speedUnitLabel->text()}});
    return 0;
}

int runDeleteAccountCommand(QTextStream &out, QTextStream &err)
{
    MenuViewController *menu = openMenu(err);
    if (!menu)
        return 1;
    menu->tableView->userDidSelect(DeleteAccountRow);
    auto *confirmation = qobject_cast<UIAlertController *>(menu->presentedViewController());
    if (!MapScreenDriver::answerAlert(confirmation, QStringLiteral("Yes"))) {
        err << "tachora: the deletion was not confirmed\n";
        return 1;
    }
    UIAlertController *outcome = waitForOutcome(menu);
    if (!outcome) {
        err << "tachora: the deletion did not finish\n";
        return 1;
    }
    // Success is told from the alert's text alone, so this text must stay the same as the one the
    // menu shows after a deletion.
    const bool deleted = outcome->message() == localized(QStringLiteral("Your recorded routes were deleted."));
    print(out, {{"deleted", deleted}, {"message", outcome->message()}});
    return deleted ? 0 : 1;
}
