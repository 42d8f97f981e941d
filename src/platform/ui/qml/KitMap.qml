import QtQuick
import Tachora.Map

// The map view: tiles, lines and markers, drawn by the map renderer.
KitView {
    id: root
    MapItem {
        anchors.fill: parent
        mapView: root.view
    }
}
