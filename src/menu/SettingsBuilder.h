/*
 * Declares the factory for the settings screen, which takes no context.
 */
#pragma once

class SettingsViewController;

struct SettingsBuilder
{
    static SettingsViewController *make();
};
