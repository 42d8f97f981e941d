#pragma once

#include <QLoggingCategory>

// What the window shows as it changes: each present, dismiss, push and pop with the class of
// the screen, so a run of the window can be followed from its log. Off unless enabled with
// QT_LOGGING_RULES="tachora.screens=true".
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
