import QtQuick
import Tachora.UI
import "qrc:/ui"

// The platform's settings page for the app.
Rectangle {
    id: root
    property var controller: null
    property var outlets: null
    color: Assets.color("systemSettingsBackgroundColor")

    Text {
        id: title
        x: 20; y: 20
        text: root.controller ? root.controller.navigationItem.title : ""
        color: Assets.color("plainTextColor")
        font.family: "Rubik"; font.weight: Font.Bold; font.pixelSize: 30
    }
    KitButton {
        anchors { right: parent.right; rightMargin: 12; verticalCenter: title.verticalCenter }
        width: 72; height: 36
        view: root.outlets ? root.outlets.doneButton : null
    }
    Text {
        id: section
        anchors { left: parent.left; leftMargin: 20; top: title.bottom; topMargin: 24 }
        text: "TACHORA"
        color: Assets.color("systemSecondaryTextColor")
        font.family: "Rubik"; font.pixelSize: 13
    }
    KitTable {
        anchors { left: parent.left; right: parent.right; top: section.bottom; topMargin: 8; bottom: parent.bottom }
        view: root.outlets ? root.outlets.tableView : null
    }
}
