/*
 * Converts a loosely typed database value into a LiveImage, checking shape before content: a
 * missing or non-text field rejects the whole record, while an unreadable number or time only
 * falls back to 0 or to no time.
 */
#include "LiveImageParser.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
const QStringList RecordKeys = {QStringLiteral("time"), QStringLiteral("approve"), QStringLiteral("message"),
                                QStringLiteral("URL")};
}

qint64 LiveImageParser::approveNumber(const QString &text)
{
    // The pattern comes first because toLongLong alone also accepts surrounding spaces; here " 5 "
    // gives 0.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return 0;
    bool fits = false;
    const qint64 number = text.toLongLong(&fits, 10);
    return fits ? number : 0;
}

std::optional<QDateTime> LiveImageParser::time(const QString &text)
{
    QString normalized = text;
    // The spaced markers must go first: removing "PM" first would turn "09:05 PM" into "09:05 "
    // with a trailing space that the format does not have.
    for (const QString &marker : {QStringLiteral(" AM"), QStringLiteral(" PM"), QStringLiteral("AM"), QStringLiteral("PM")})
        normalized.remove(marker, Qt::CaseSensitive);
    const QDateTime parsed = QLocale::c().toDateTime(normalized, QStringLiteral("dd.MM.yyyy HH:mm"));
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<LiveImage> LiveImageParser::parse(const QVariant &record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap fields = record.toMap();
    for (const QString &key : RecordKeys) {
        // An absent key gives an invalid QVariant, so this one test catches missing fields as well
        // as wrongly typed ones, such as a numeric "approve".
        if (fields.value(key).typeId() != QMetaType::QString)
            return std::nullopt;
    }
    return LiveImage{approveNumber(fields.value(QStringLiteral("approve")).toString()),
                     fields.value(QStringLiteral("message")).toString(),
                     time(fields.value(QStringLiteral("time")).toString()), fields.value(QStringLiteral("URL")).toString()};
}
