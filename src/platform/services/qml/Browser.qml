import QtQuick
import Tachora.UI
import "qrc:/ui"

// The in-app browser: the address bar, and the page's place with the button that opens it in
// the desktop's browser.
Rectangle {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})
    color: Assets.color("dialogBackgroundColor")

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 96
        color: Assets.color("fieldBackgroundColor")
        KitButton {
            anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 8 }
            width: 72; height: 36
            view: root.o.doneButton || null
        }
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 16 }
            text: root.controller ? root.controller.navigationItem.title : ""
            color: Assets.color("browserTextColor")
            font.family: "Rubik"; font.weight: Font.Medium; font.pixelSize: 16
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 }
            height: 36
            radius: 10
            color: Assets.color("browserBarColor")
            KitLabel { anchors { fill: parent; leftMargin: 12; rightMargin: 12 } view: root.o.addressLabel || null }
        }
    }
    KitButton {
        anchors { horizontalCenter: parent.horizontalCenter; top: bar.bottom; topMargin: 120 }
        width: 240; height: 48
        view: root.o.openButton || null
    }
}
