/*
 * Sorts route keys newest first and cuts a row's title out of a key, working on the key text
 * alone.
 */
#include "RouteListOrder.h"

#include <algorithm>

namespace RouteListOrder {

QStringList newestFirst(QStringList keys)
{
    // UTF-8 bytes compare in code point order; UTF-16 units would not past the surrogates.
    QList<std::pair<QByteArray, QString>> encoded;
    encoded.reserve(keys.size());
    for (QString &key : keys)
        encoded.append({key.toUtf8(), std::move(key)});
    std::sort(encoded.begin(), encoded.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList sorted;
    sorted.reserve(encoded.size());
    for (auto &entry : encoded)
        sorted.append(std::move(entry.second));
    return sorted;
}

QString title(const QString &key)
{
    // "17__Lake_2" splits into 17, Lake and 2, giving Lake; "17_" leaves one piece, so the whole
    // key shows.
    const QStringList pieces = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    return pieces.size() >= 2 ? pieces.at(1) : key;
}

}
