#pragma once

#include <QStringList>
#include <QTextStream>

// `tachora routes`: the route list's row titles, in table order, as a JSON array.
// `tachora route N`: opens row N (counted from 0) of the route list as a user would and
// prints what the route detail shows, as one JSON object. With a GPX file it also exports the
// route there through the detail's share sheet ("Export GPX" and its save dialog), and the
// object names the file under "gpx".
int runRoutesCommand(QTextStream &out, QTextStream &err);
int runRouteCommand(const QStringList &arguments, const QString &gpxFile, QTextStream &out, QTextStream &err);
