#pragma once

#include <QString>
#include <QtGlobal>

// One recorded point of a route, as the route detail reads it from its point record.
struct DrawLine
{
    qint64 Order = 0;
    qint64 Speed = 0;
    QString Time;
    QString XY;
};
