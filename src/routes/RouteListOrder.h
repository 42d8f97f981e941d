#pragma once

#include <QString>
#include <QStringList>

// How the route list names and orders its routes.
namespace RouteListOrder {

// The keys in descending order by Unicode code point. Route keys begin with the recording's
// start time in seconds, so the newest route comes first.
QStringList newestFirst(QStringList keys);

// The text a row shows for a route key: split at underscores with empty pieces dropped, the
// second piece when there are two or more, otherwise the whole key unchanged.
QString title(const QString &key);

}
