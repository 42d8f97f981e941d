#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Reads an XML property list whose top level is a dictionary of strings, integers, reals and
// booleans (the shape of the cloud configuration resource). Nothing else is accepted.
std::optional<QVariantMap> readPropertyList(const QString &path);
