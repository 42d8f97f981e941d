import QtQuick
import Tachora.UI
import "qrc:/ui"

// The menu: the table of entries, the app's version under it.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    Rectangle { anchors.fill: parent; color: Assets.color("darkColor") }
    KitTable {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: version.top; topMargin: 12 }
        view: root.o.tableView || null
    }
    KitLabel {
        id: version
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        height: 24
        view: root.o.versionLabel || null
    }
}
