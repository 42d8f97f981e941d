#pragma once

#include "LiveImage.h"

#include <QVariant>
#include <optional>

// Reads one stored photo record. The record must be a map holding "time", "approve",
// "message" and "URL" as texts; anything else gives no LiveImage.
namespace LiveImageParser {

std::optional<LiveImage> parse(const QVariant &record);

// The "approve" text as a signed 64-bit decimal (an optional sign, then digits only); 0 when
// it is not one or does not fit.
qint64 approveNumber(const QString &text);

// The "time" text with every " AM", " PM", "AM" and "PM" removed (in that order), read as
// "dd.MM.yyyy HH:mm" in the local time zone. The marker is only removed, never applied:
// "09:05 PM" reads as 09:05.
std::optional<QDateTime> time(const QString &text);

}
