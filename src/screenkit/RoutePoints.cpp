#include "RoutePoints.h"

#include "RecordRanges.h"
#include "PointRecordReader.h"
#include "RoutePointCollector.h"
#include "platform/foundation/DispatchQueue.h"

#include <QThread>
#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Below this many records a route is read on one thread: starting others costs more.
constexpr qsizetype recordsPerThread = 4096;
}

namespace RoutePoints {

QList<DrawLine> parse(const QVariant &route)
{
    if (route.typeId() != QMetaType::QVariantMap)
        return {};
    // Walking the tree of records and reading them, their positions most of all, is shared
    // among the cores: each reads a range of keys into a list of its own.
    const auto &records = *static_cast<const QVariantMap *>(route.constData());
    const QList<QVariantMap::const_iterator> bounds = RecordRanges::bounds(
        records, std::clamp<qsizetype>(records.size() / recordsPerThread, 1, QThread::idealThreadCount()));
    std::vector<QList<DrawLine>> ranges(size_t(std::max<qsizetype>(bounds.size() - 1, 0)));
    DispatchQueue::concurrentPerform(qsizetype(ranges.size()), 1, [&](qsizetype begin, qsizetype end) {
        for (qsizetype range = begin; range < end; ++range) {
            QList<DrawLine> &points = ranges[size_t(range)];
            points.reserve(records.size() / qsizetype(ranges.size()) + 1);
            for (auto record = bounds[range]; record != bounds[range + 1]; ++record) {
                if (std::optional<DrawLine> point = PointRecordReader::point(*record))
                    points.append(std::move(*point));
            }
        }
    });
    if (ranges.empty())
        return {};
    QList<DrawLine> points = std::move(ranges.front());
    for (size_t range = 1; range < ranges.size(); ++range)
        std::move(ranges[range].begin(), ranges[range].end(), std::back_inserter(points));
    return points;
}

RouteRead read(const DataSnapshot &route, const SnapshotSource::Progress &progress)
{
    RouteRead read;
    // One chunk: the points are all held anyway.
    const auto take = [&read](QList<DrawLine> &&points) { read.points.append(std::move(points)); };
    ChunkedRead chunked = readInChunks(route, std::numeric_limits<qsizetype>::max(), take, progress);
    read.unit = std::move(chunked.unit);
    read.error = std::move(chunked.error);
    sortByOrder(read.points);
    return read;
}

ChunkedRead readInChunks(const DataSnapshot &route, qsizetype chunkPoints, const ChunkTaker &take,
                         const SnapshotSource::Progress &progress)
{
    RoutePointCollector collector(chunkPoints, take);
    ChunkedRead read;
    read.error = route.forEachChildLeaf(collector, progress);
    if (QList<DrawLine> rest = collector.takePoints(); !rest.isEmpty())
        take(std::move(rest));
    read.unit = collector.unit();
    return read;
}

void sortByOrder(QList<DrawLine> &points)
{
    const auto byOrder = [](const DrawLine &a, const DrawLine &b) { return a.Order < b.Order; };
    // Records are mostly stored in the order they were recorded.
    if (std::is_sorted(points.cbegin(), points.cend(), byOrder))
        return;
    // A stable sort of the points themselves would take a buffer as large as the route; their
    // indexes sort in an eighth of that, and the points then move along the permutation's cycles.
    std::vector<qsizetype> order(size_t(points.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const auto indexByOrder = [&](qsizetype a, qsizetype b) { return points[a].Order < points[b].Order; };
    // Each core sorts a share of the indexes; the sorted shares are then merged, stably, in turn.
    std::mutex sharesMutex;
    std::vector<qsizetype> shareStarts;
    DispatchQueue::concurrentPerform(points.size(), recordsPerThread, [&](qsizetype begin, qsizetype end) {
        std::stable_sort(order.begin() + begin, order.begin() + end, indexByOrder);
        std::lock_guard lock(sharesMutex);
        shareStarts.push_back(begin);
    });
    std::sort(shareStarts.begin(), shareStarts.end());
    for (size_t share = 1; share < shareStarts.size(); ++share) {
        const auto middle = order.begin() + shareStarts[share];
        const auto end = share + 1 < shareStarts.size() ? order.begin() + shareStarts[share + 1] : order.end();
        std::inplace_merge(order.begin(), middle, end, indexByOrder);
    }
    for (qsizetype start = 0; start < points.size(); ++start) {
        if (order[size_t(start)] == start)
            continue;
        DrawLine held = std::move(points[start]);
        qsizetype at = start;
        for (qsizetype from = order[size_t(at)]; from != start; from = order[size_t(at)]) {
            points[at] = std::move(points[from]);
            order[size_t(at)] = at;
            at = from;
        }
        points[at] = std::move(held);
        order[size_t(at)] = at;
    }
}

}
