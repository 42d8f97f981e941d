/*
 * Turns one database snapshot into the lists and the count the gallery screen needs, through
 * functions that hold no state. Parsing comes first; sorting, filtering and counting then work on
 * parsed records, so a malformed child reaches none of them.
 */
#include "GalleryList.h"

#include "LiveImageParser.h"
#include "PhotoObjectName.h"

#include <algorithm>

QList<LiveImage> GalleryList::records(const DataSnapshot &live)
{
    QList<LiveImage> parsed;
    for (const DataSnapshot &child : live.children()) {
        if (std::optional<LiveImage> record = LiveImageParser::parse(child.value()))
            parsed.append(*record);
    }
    return parsed;
}

QList<LiveImage> GalleryList::newestFirst(QList<LiveImage> records)
{
    std::stable_sort(records.begin(), records.end(), [](const LiveImage &a, const LiveImage &b) {
        // When a time is missing, a goes first only if it alone has one. Two records without a
        // time compare as equal, which keeps the ordering strict, as the sort requires.
        if (!a.time || !b.time)
            return a.time.has_value() && !b.time.has_value();
        return *a.time > *b.time;
    });
    return records;
}

QList<LiveImage> GalleryList::approved(const QList<LiveImage> &records)
{
    QList<LiveImage> shown;
    std::copy_if(records.cbegin(), records.cend(), std::back_inserter(shown),
                 [](const LiveImage &record) { return record.approve >= 1; });
    return shown;
}

int GalleryList::waitingFromDevice(const QList<LiveImage> &records, const QString &deviceIdentifier)
{
    return int(std::count_if(records.cbegin(), records.cend(), [&deviceIdentifier](const LiveImage &record) {
        return record.approve < 1 && PhotoObjectName::isFromDevice(record.URL, deviceIdentifier);
    }));
}
