#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// The stored form of one submission at "Live"/<new key>: four texts, "approve" off.
namespace PhotoRecord {

// "dd.MM.yyyy HH:mm" in local time: no seconds, no zone.
QString timeText(const QDateTime &moment);
QVariantMap make(const QDateTime &moment, const QString &message, const std::optional<QUrl> &downloadUrl);

}
