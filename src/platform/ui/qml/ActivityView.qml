import QtQuick
import Tachora.UI

// The share sheet: what can be done with the shared item, and Cancel.
Rectangle {
    id: root
    property var controller: null
    color: "#66000000"
    MouseArea { anchors.fill: parent; onClicked: root.controller.userDidCancel() }

    Rectangle {
        width: root.width - 16
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height - height - 16
        height: column.height + 16
        radius: 14
        color: "#f2f2f7"
        Column {
            id: column
            y: 8
            width: parent.width
            Text {
                x: 16; width: parent.width - 32; height: 32
                text: root.controller ? root.controller.summary : ""
                color: "#555"; font.family: "Rubik"; font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }
            Repeater {
                model: (root.controller ? root.controller.activities : []).concat(["Cancel"])
                Rectangle {
                    width: column.width; height: 48
                    color: "transparent"
                    Rectangle { width: parent.width; height: 1; color: "#d1d1d6" }
                    Text {
                        anchors.centerIn: parent
                        text: Assets.localized(modelData)
                        color: "#4b6dff"; font.family: "Rubik"; font.pixelSize: 17
                        font.weight: modelData === "Cancel" ? Font.Medium : Font.Normal
                    }
                    TapHandler {
                        onTapped: modelData === "Cancel" ? root.controller.userDidCancel()
                                                         : root.controller.userDidChoose(modelData)
                    }
                }
            }
        }
    }
}
