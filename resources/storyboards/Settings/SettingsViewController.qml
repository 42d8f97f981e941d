import QtQuick
import Tachora.UI
import "qrc:/ui"

// The settings: the speed caption and the two-segment unit control beside it.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    Rectangle { anchors.fill: parent; color: Assets.color("darkColor") }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        height: 72
        radius: 10
        color: Assets.color("generalBackgroundColor")
        KitLabel {
            anchors { left: parent.left; leftMargin: 16; right: segment.left; top: parent.top; bottom: parent.bottom }
            view: root.o.speedLabel || null
        }
        KitSegmented {
            id: segment
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 160; height: 36
            view: root.o.speedUnitSegment || null
        }
    }
}
