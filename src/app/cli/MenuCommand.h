#pragma once

#include <QStringList>
#include <QTextStream>

// `tachora menu`: opens the menu from the map screen and prints its row titles, in order, and
// its version label: {"titles": [...], "version": "Version 0.1.0"}.
int runMenuCommand(QTextStream &out, QTextStream &err);
// `tachora settings km/h|mph`: opens the settings from the menu, taps the unit's segment and
// prints the map screen's unit caption afterwards: {"unit": "mph"}.
int runSettingsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
// `tachora delete-account`: taps "Delete Account", answers "Yes" and prints the outcome alert:
// {"deleted": true, "message": "..."}. Exits 1 when the routes were not deleted.
int runDeleteAccountCommand(QTextStream &out, QTextStream &err);
