import QtQuick
import "qrc:/ui"

// A menu row: a raised panel holding the icon, the title and the disclosure arrow.
Item {
    id: root
    property var cell: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    KitView {
        anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 6; bottomMargin: 6 }
        view: root.o.menubackgroundView || null
        KitImage {
            id: icon
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: 26; height: 26
            view: root.o.menuImageView || null
        }
        KitLabel {
            anchors { left: icon.right; leftMargin: 16; right: arrow.left; rightMargin: 8; top: parent.top; bottom: parent.bottom }
            view: root.o.titleLabel || null
        }
        KitImage {
            id: arrow
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 14; height: 14
            view: root.o.disclosureImageView || null
        }
    }
}
