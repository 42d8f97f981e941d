import QtQuick
import Tachora.UI
import "qrc:/ui"

// Photo submission: the question, the description field and the upload button.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    Rectangle { anchors.fill: parent; color: Assets.color("dialogBackgroundColor") }
    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24; topMargin: 40 }
        spacing: 16
        KitLabel { width: parent.width; height: 28; view: root.o.imageTitleLabel || null }
        KitTextField { width: parent.width; height: 52; view: root.o.imageDescTextFiled || null }
        KitButton {
            width: parent.width; height: 52
            view: root.o.uploadButton || null
        }
    }
}
