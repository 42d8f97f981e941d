#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One photo record as the gallery holds it.
struct LiveImage
{
    qint64 approve = 0;
    QString message;
    // None when the record's time text does not read as a time; such records sort last.
    std::optional<QDateTime> time;
    QString URL;
};
