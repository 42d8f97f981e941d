#pragma once

#include <QColor>

// The app's dark colour: navigation bar, map screen background, route line.
inline QColor darkColor()
{
    return QColor::fromRgbF(29 / 255.0f, 25 / 255.0f, 55 / 255.0f, 1);
}
