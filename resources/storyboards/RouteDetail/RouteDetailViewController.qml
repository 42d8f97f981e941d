import QtQuick
import QtQuick.Shapes
import "qrc:/ui"

// The route detail: the map fills the screen; back and share float at the top, the five
// figure panels and under them the speed profile sit along the bottom, or along the right side
// of a wide screen. The map frames the track in the part the panels leave in sight.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})
    readonly property bool wide: width > height * 1.2 && width >= 640
    readonly property real panelsWidth: wide ? Math.min(440, width * 0.45) : width

    component Figure: KitView {
        id: panel
        property var caption: null
        property var figure: null
        property var unit: null
        width: (root.panelsWidth - 48) / 3
        height: 84
        Column {
            anchors.fill: parent
            anchors.margins: 6
            KitLabel { width: parent.width; height: 18; view: panel.caption }
            KitLabel { width: parent.width; height: 34; view: panel.figure }
            KitLabel { width: parent.width; height: 18; view: panel.unit }
        }
    }

    // Speed over distance, scaled to the panel, with the average as a dashed line; a dense
    // profile as the filled band between each stretch's slowest and fastest speed.
    component SpeedChart: KitView {
        id: chart
        readonly property var points: view ? view.points : []
        readonly property real topSpeed: view ? Math.max(view.maxSpeed, view.average, 1) : 1
        readonly property real span: view ? Math.max(view.kilometres, 0.001) : 1
        readonly property color textColor: view ? view.textColor : "transparent"
        function yOf(speed) { return plot.height - speed / topSpeed * plot.height }
        Item {
            id: plot
            anchors { fill: parent; leftMargin: 44; rightMargin: 12; topMargin: 12; bottomMargin: 22 }
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: chart.view ? chart.view.lineColor : "transparent"
                    strokeWidth: 2
                    fillColor: chart.view && chart.view.banded ? chart.view.lineColor : "transparent"
                    PathPolyline {
                        path: chart.points.map(p => Qt.point(p.x / chart.span * plot.width, chart.yOf(p.y)))
                    }
                }
                ShapePath {
                    strokeColor: chart.view ? chart.view.averageColor : "transparent"
                    strokeWidth: 1.5
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [4, 3]
                    fillColor: "transparent"
                    startX: 0; startY: chart.yOf(chart.view ? chart.view.average : 0)
                    PathLine { x: plot.width; y: chart.yOf(chart.view ? chart.view.average : 0) }
                }
            }
        }
        Text {
            x: 6; y: plot.y - 6; width: 36
            text: Math.round(chart.topSpeed) + "\n" + (chart.view ? chart.view.unit : "")
            color: chart.textColor; font.family: "Rubik"; font.pixelSize: 10
        }
        Text {
            x: 6; y: plot.y + plot.height - height / 2
            text: "0"; color: chart.textColor; font.family: "Rubik"; font.pixelSize: 10
        }
        Text {
            anchors { right: parent.right; rightMargin: 12; bottom: parent.bottom; bottomMargin: 4 }
            text: chart.span.toFixed(2) + " km"
            color: chart.textColor; font.family: "Rubik"; font.pixelSize: 10
        }
        Text {
            x: plot.x + 4; y: chart.yOf(chart.view ? chart.view.average : 0) + plot.y - height - 1
            text: "\u2300 " + (chart.view ? chart.view.average : 0)
            color: chart.view ? chart.view.averageColor : "transparent"; font.family: "Rubik"; font.pixelSize: 10
        }
    }

    KitMap { anchors.fill: parent; view: root.o.mapView || null }
    Binding {
        target: root.o.mapView || null
        when: root.o.mapView !== undefined
        property: "uncoveredArea"
        value: root.wide ? Qt.rect(0, 0, panels.x, root.height) : Qt.rect(0, 0, root.width, panels.y)
    }

    KitButton {
        anchors { left: parent.left; top: parent.top; margins: 16 }
        width: 44; height: 44
        view: root.o.backButton || null
    }
    KitButton {
        anchors { right: parent.right; top: parent.top; margins: 16 }
        width: 44; height: 44
        view: root.o.shareButton || null
    }

    Column {
        id: panels
        anchors { right: parent.right; bottom: parent.bottom; margins: 12 }
        width: root.panelsWidth - 24
        spacing: 12
        Row {
            spacing: 12
            Figure { view: root.o.minSpeedView || null; caption: root.o.minSpeedTitleLabel || null; figure: root.o.minSpeedLabel || null; unit: root.o.minSpeedUnitLabel || null }
            Figure { view: root.o.avgView || null; caption: root.o.avgSpeedTitleLabel || null; figure: root.o.avgSpeedLabel || null; unit: root.o.avgSpeedUnitLabel || null }
            Figure { view: root.o.maxSpeedView || null; caption: root.o.maxSpeedTitleLabel || null; figure: root.o.maxSpeedLabel || null; unit: root.o.maxSpeedUnitLabel || null }
        }
        Row {
            spacing: 12
            Figure { width: (root.panelsWidth - 36) / 2; view: root.o.distanceView || null; figure: root.o.totalDistanceLabel || null; unit: root.o.totalDistanceUnitLabel || null }
            Figure { width: (root.panelsWidth - 36) / 2; view: root.o.timeView || null; figure: root.o.totalTimeLabel || null; unit: root.o.totalTimeUnitLabel || null }
        }
        SpeedChart { width: root.panelsWidth - 24; height: 110; view: root.o.speedProfileView || null }
    }
}
