/*
 * Builds the settings scene with its view model; the caller has nothing to add.
 */
#include "SettingsBuilder.h"

#include "SettingsViewController.h"

SettingsViewController *SettingsBuilder::make()
{
    return buildScene<SettingsViewController, SettingsViewModel>(QStringLiteral("Settings"),
                                                                 QStringLiteral("SettingsViewController"));
}
