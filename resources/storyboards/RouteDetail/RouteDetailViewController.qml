import QtQuick
import "qrc:/ui"

// The route detail: the map fills the screen; back and share float at the top, the five
// figure panels sit along the bottom.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    component Figure: KitView {
        id: panel
        property var caption: null
        property var figure: null
        property var unit: null
        width: (root.width - 48) / 3
        height: 84
        Column {
            anchors.fill: parent
            anchors.margins: 6
            KitLabel { width: parent.width; height: 18; view: panel.caption }
            KitLabel { width: parent.width; height: 34; view: panel.figure }
            KitLabel { width: parent.width; height: 18; view: panel.unit }
        }
    }

    KitMap { anchors.fill: parent; view: root.o.mapView || null }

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
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        spacing: 12
        Row {
            spacing: 12
            Figure { view: root.o.minSpeedView || null; caption: root.o.minSpeedTitleLabel || null; figure: root.o.minSpeedLabel || null; unit: root.o.minSpeedUnitLabel || null }
            Figure { view: root.o.avgView || null; caption: root.o.avgSpeedTitleLabel || null; figure: root.o.avgSpeedLabel || null; unit: root.o.avgSpeedUnitLabel || null }
            Figure { view: root.o.maxSpeedView || null; caption: root.o.maxSpeedTitleLabel || null; figure: root.o.maxSpeedLabel || null; unit: root.o.maxSpeedUnitLabel || null }
        }
        Row {
            spacing: 12
            Figure { width: (root.width - 36) / 2; view: root.o.distanceView || null; figure: root.o.totalDistanceLabel || null; unit: root.o.totalDistanceUnitLabel || null }
            Figure { width: (root.width - 36) / 2; view: root.o.timeView || null; figure: root.o.totalTimeLabel || null; unit: root.o.totalTimeUnitLabel || null }
        }
    }
}
