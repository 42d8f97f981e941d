#pragma once

#include <QVariantMap>

// One route point record as the recorder writes it, numbered `order`: the benchmarks' unit of work.
inline QVariantMap pointRecord(int order)
{
    return {{"XY", QStringLiteral("28.%1,41.015137").arg(order)},
            {"Speed", QString::number(order % 130)},
            {"Time", QStringLiteral("14.06.2024 08:15")},
            {"Order", order},
            {"UnitLabel", QStringLiteral("km/h")}};
}
