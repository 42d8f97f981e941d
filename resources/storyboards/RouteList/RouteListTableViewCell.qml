import QtQuick
import "qrc:/ui"

// A route row: the fixed caption above the route's name, then its start, distance and duration.
Item {
    id: root
    property var cell: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    Column {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
        spacing: 4
        KitLabel { width: parent.width; height: 18; view: root.o.recordNameLabel || null }
        KitLabel { width: parent.width; height: 26; view: root.o.recordTitleLabel || null }
        KitLabel { width: parent.width; height: 18; view: root.o.recordDetailLabel || null }
    }
}
