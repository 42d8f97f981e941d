/*
 * Builds a route's summary line from up to three parts joined by a middle dot: start, distance
 * and, when the two times yield one, duration. One locale, taken from the main bundle's language,
 * formats both the date and the distance.
 */
#include "RouteRowFigures.h"

#include "RouteDuration.h"
#include "platform/foundation/Bundle.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace {

constexpr double metresPerMile = 1609.344;

QString startText(const QString &time, const QLocale &locale)
{
    const QDateTime start = QDateTime::fromString(time, QStringLiteral("dd.MM.yyyy HH:mm"));
    // A time the recorder did not write reads as it stands.
    return start.isValid() ? locale.toString(start, QLocale::ShortFormat) : time;
}

QString distanceText(double metres, const QString &speedUnit, const QLocale &locale)
{
    // Every unit other than "mph", an empty one included, counts as kilometres: 5000 m gives 5.00
    // km, or 3.11 mi for "mph".
    const bool miles = speedUnit == QStringLiteral("mph");
    const QString figure = locale.toString(metres / (miles ? metresPerMile : 1000.0), 'f', 2);
    return (miles ? localized(QStringLiteral("%1 mi")) : localized(QStringLiteral("%1 km"))).arg(figure);
}

}

QString routeRowFigures(const RouteSummary &summary, const QString &speedUnit)
{
    // Without points the line stays empty instead of showing a zero distance.
    if (summary.points == 0)
        return QString();
    const QLocale locale(Bundle::main().language());
    QStringList figures{startText(summary.startTime, locale), distanceText(summary.distanceMetres, speedUnit, locale)};
    // Whole minutes are split by quotient and remainder: 135 becomes 2 h 15 min.
    if (const std::optional<qint64> minutes = routeDurationMinutes(summary.startTime, summary.endTime))
        figures.append(localized(QStringLiteral("%1 h %2 min")).arg(*minutes / 60).arg(*minutes % 60));
    return figures.join(QStringLiteral(" · "));
}
