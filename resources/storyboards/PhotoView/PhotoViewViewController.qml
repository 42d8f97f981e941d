import QtQuick
import Tachora.UI
import "qrc:/ui"

// The gallery: the grid of cards over the whole screen and the round add button; a band over
// the grid when photos this device sent wait for approval.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    Rectangle { anchors.fill: parent; color: Assets.color("dialogBackgroundColor") }
    // With the flow layout's 16-point spacing these margins leave room for two cards a row.
    KitLabel {
        id: waiting
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 40
        view: root.o.waitingLabel || null
    }
    KitCollection {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 9; rightMargin: 9; topMargin: 8
                  top: waiting.visible ? waiting.bottom : parent.top }
        view: root.o.collectionView || null
    }
    KitButton {
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 24; bottomMargin: 32 }
        width: 56; height: 56
        view: root.o.addButton || null
    }
}
