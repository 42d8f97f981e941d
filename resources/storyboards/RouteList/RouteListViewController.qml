import QtQuick
import "qrc:/ui"

// The route list: one table over the whole screen.
Item {
    id: root
    property var controller: null
    property var outlets: null

    Rectangle { anchors.fill: parent; color: "#1d1937" }
    KitTable { anchors.fill: parent; view: root.outlets ? root.outlets.tableView : null }
}
