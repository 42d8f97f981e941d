/*
 * Drives the route list and the route detail as a user would and prints what they show. Both
 * commands start in openRouteList, which taps the map screen's archive button and waits until the
 * list has loaded. The route command then selects a row, waits for the detail, reads its labels
 * and map, and can export the route through the share sheet. A step that fails writes one line to
 * `err` and ends the command with 1, before any JSON has gone to `out`.
 */
#include "RoutesCommand.h"

#include "MapScreenDriver.h"
#include "screenkit/LoadingOverlay.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/map/MKAnnotation.h"
#include "platform/map/MKMultiPolyline.h"
#include "platform/map/MKPolyline.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListTableViewCell.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapViewController.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Prints the message of the alert `screen` presents, as the command's error; false when it
// presents none.
bool reportedAlert(UIViewController *screen, QTextStream &err)
{
    auto *alert = qobject_cast<UIAlertController *>(screen->presentedViewController());
    // Line breaks in the alert's message become spaces, so that the error stays on one line.
    if (alert)
        err << "tachora: " << alert->message().replace(u'\n', u' ') << '\n';
    return alert != nullptr;
}

// The route list, opened with the map screen's archive button, once its read is done.
RouteListViewController *openRouteList(QTextStream &err)
{
    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map || !map->navigationController()) {
        err << "tachora: the map screen did not appear\n";
        return nullptr;
    }
    map->archiveButton->touchUpInside();
    QString whyNot;
    RouteListViewController *list =
        MapScreenDriver::waitForTopScreen<RouteListViewController>(map->navigationController(), &whyNot);
    if (!list) {
        err << "tachora: the route list did not finish loading: " << whyNot << '\n';
        return nullptr;
    }
    // A list that loaded but shows an alert counts as failed: the alert's message becomes the
    // error, and the rows are not used.
    return reportedAlert(list, err) ? nullptr : list;
}

QStringList rowTitles(RouteListViewController *list)
{
    QStringList titles;
    const int rows = list->numberOfRows(list->tableView);
    for (int row = 0; row < rows; ++row) {
        auto *cell = qobject_cast<RouteListTableViewCell *>(list->cellForRow(list->tableView, row));
        // A row with another kind of cell still takes a place, so that a title's index is the row
        // number `tachora route N` expects.
        titles << (cell ? cell->recordTitleLabel->text() : QString());
    }
    return titles;
}

QJsonObject shownDetail(RouteDetailViewController *detail)
{
    QJsonArray markers;
    for (MKAnnotation *annotation : detail->mapView->annotations()) {
        markers.append(QJsonObject{{"title", annotation->title()},
                                   {"latitude", annotation->coordinate().latitude},
                                   {"longitude", annotation->coordinate().longitude}});
    }
    QJsonArray segments;
    for (MKOverlay *overlay : detail->mapView->overlays()) {
        // Overlays of other classes are skipped. A track of two polylines with 120 and 45 points
        // gives "segments": [120, 45], so gaps in the recording can be seen without the
        // coordinates.
        if (auto *track = dynamic_cast<MKMultiPolyline *>(overlay)) {
            for (MKPolyline *segment : track->polylines())
                segments.append(static_cast<qint64>(segment->pointCount()));
        }
    }
    // The values are the label texts as shown, already formatted for the unit, and not numbers to
    // calculate with.
    return {{"unit", detail->minSpeedUnitLabel->text()},  {"min", detail->minSpeedLabel->text()},
            {"avg", detail->avgSpeedLabel->text()},       {"max", detail->maxSpeedLabel->text()},
            {"distance", detail->totalDistanceLabel->text()}, {"time", detail->totalTimeLabel->text()},
            {"markers", markers},                         {"segments", segments}};
}

// Exports the route as a user would: share, "Export GPX", and `file` in the save dialog. The
// error is what the sheet says, or why it offered no export.
std::optional<QString> exportGpx(RouteDetailViewController *detail, const QString &file)
{
    const QString ExportGpx = QStringLiteral("Export GPX");
    detail->shareButton->touchUpInside();
    UIActivityViewController *sheet = nullptr;
    // The condition also stores the sheet it finds, so `sheet` is still null after the wait if
    // none was presented.
    runMainQueueUntil([&] { return (sheet = qobject_cast<UIActivityViewController *>(detail->presentedViewController())); });
    if (!sheet)
        return QStringLiteral("the share sheet did not open");
    if (!sheet->activities().contains(ExportGpx)) {
        // The sheet is closed before the error goes back, so it does not stay over the detail
        // screen. The detail's own reason is preferred; the general text serves when it gives
        // none.
        sheet->userDidCancel();
        return detail->gpxExportRefusal().value_or(QStringLiteral("the share sheet offers no GPX export"));
    }
    sheet->userDidChoose(ExportGpx);
    // The location answers the save dialog that the choice above brings up, so the two calls must
    // keep this order. The sheet's error is read only after both.
    sheet->userDidChooseSaveLocation(QUrl::fromLocalFile(file));
    if (!sheet->saveError().isEmpty())
        return sheet->saveError();
    return std::nullopt;
}

}

int runRoutesCommand(QTextStream &out, QTextStream &err)
{
    RouteListViewController *list = openRouteList(err);
    if (!list)
        return 1;
    out << QJsonDocument(QJsonArray::fromStringList(rowTitles(list))).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

int runRouteCommand(const QStringList &arguments, const QString &gpxFile, QTextStream &out, QTextStream &err)
{
    const int row = arguments.first().toInt(); // the command line holds one row number
    RouteListViewController *list = openRouteList(err);
    if (!list)
        return 1;
    const int rows = list->numberOfRows(list->tableView);
    // Rows count from 0: with 3 rows, 0 to 2 are accepted and 3 ends here, before the table is
    // asked to select a row it does not have.
    if (row >= rows) {
        err << "tachora: there is no row " << row << "; the route list has " << rows << " rows\n";
        return 1;
    }
    list->tableView->userDidSelect(row);
    QString whyNot;
    RouteDetailViewController *detail =
        MapScreenDriver::waitForTopScreen<RouteDetailViewController>(list->navigationController(), &whyNot);
    if (!detail) {
        err << "tachora: the route detail did not finish loading: " << whyNot << '\n';
        return 1;
    }
    // Checked before the labels are read, so that a detail screen showing an alert is reported as
    // an error and not printed as a route.
    if (reportedAlert(detail, err))
        return 1;
    QJsonObject shown = shownDetail(detail);
    if (!gpxFile.isEmpty()) {
        // Made absolute once, so the save dialog and the "gpx" entry name the same full path
        // whatever the working directory is.
        const QString file = QFileInfo(gpxFile).absoluteFilePath();
        if (const std::optional<QString> error = exportGpx(detail, file)) {
            err << "tachora: " << *error << '\n';
            return 1;
        }
        shown.insert(QStringLiteral("gpx"), file);
    }
    out << QJsonDocument(shown).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
