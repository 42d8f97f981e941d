#pragma once

#include <QList>
#include <QVariantMap>

// Cuts a map of records into consecutive ranges of about equal size without walking it, so that
// each thread can walk a range of its own: a long route's records are a tree too large to walk
// twice. The cuts are keys between the first and the last, read as numbers where the two first
// differ; keys spread unevenly only make uneven ranges, never a record in none or in two.
namespace RecordRanges {

// `count` + 1 bounds: range i runs from bounds[i] up to bounds[i + 1]; the first bound is the
// map's begin, the last its end. Fewer ranges when the keys are too alike to cut, none when the
// map is empty.
QList<QVariantMap::const_iterator> bounds(const QVariantMap &records, qsizetype count);

}
