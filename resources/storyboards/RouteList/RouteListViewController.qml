import QtQuick
import Tachora.UI
import "qrc:/ui"

// The route list: one table over the whole screen.
Item {
    id: root
    property var controller: null
    property var outlets: null

    Rectangle { anchors.fill: parent; color: Assets.color("darkColor") }
    KitTable { anchors.fill: parent; view: root.outlets ? root.outlets.tableView : null }
}
