#pragma once

#include <QStringList>
#include <QTextStream>

// `tachora moderate list|approve KEY|reject KEY`: the moderator's side of the photo gallery,
// on the photo screens' database. Returns the exit status.
int runModerateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
