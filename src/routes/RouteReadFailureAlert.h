#pragma once

#include <QString>

class UIViewController;

// Tells the user over `presenter` that the archive's routes could not be read, and why.
void showRouteReadFailure(UIViewController *presenter, const QString &reason);
