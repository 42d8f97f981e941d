import QtQuick
import "qrc:/ui"

Item {
    id: root
    property var controller: null
    property var outlets: null

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120; height: 120
            source: "qrc:/images/AppIcon.svg"
            sourceSize: Qt.size(240, 240)
        }
        KitLabel { width: parent.width; height: 56; view: root.outlets ? root.outlets.appNameLabel : null }
        KitLabel { width: parent.width; height: 24; view: root.outlets ? root.outlets.taglineLabel : null }
    }
}
