#pragma once

#include <QString>

// One entry of the menu: its localised title and the name of its icon asset.
struct MenuItem
{
    QString title;
    QString image;
};
