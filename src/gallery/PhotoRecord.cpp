/*
 * Builds the four texts of a new photo record in the form LiveImageParser reads back, using the C
 * locale so that the time's digits do not depend on the device's language.
 */
#include "PhotoRecord.h"

#include <QLocale>

QString PhotoRecord::timeText(const QDateTime &moment)
{
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm"));
}

QVariantMap PhotoRecord::make(const QDateTime &moment, const QString &message, const std::optional<QUrl> &downloadUrl)
{
    return {{QStringLiteral("time"), timeText(moment)},
            {QStringLiteral("approve"), QStringLiteral("0")},
            {QStringLiteral("message"), message},
            {QStringLiteral("URL"), downloadUrl ? downloadUrl->toString(QUrl::FullyEncoded) : QString()}};
}
