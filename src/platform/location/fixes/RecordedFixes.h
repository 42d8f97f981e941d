#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/fixes/FixReadCounts.h"

#include <QList>
#include <QString>

// The fixes read from a recording, in time order, with what was skipped; `error` is empty when
// the recording could be read.
struct RecordedFixes
{
    QList<CLLocation> fixes;
    FixReadCounts counts;
    QString error;
};
