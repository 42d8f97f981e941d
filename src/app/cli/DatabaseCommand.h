#pragma once

#include <QStringList>
#include <QTextStream>

// `tachora db get|set|remove PATH [JSON]` on the configured default database; `arguments` are
// the words after "db". get prints the node as compact JSON with sorted keys ("null" when it is
// missing); set stores the JSON value (null removes); remove deletes the node. A usage error,
// bad JSON or a refused key prints one line on `err` and gives a non-zero status.
int runDatabaseCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
