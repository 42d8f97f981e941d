import QtQuick
import Tachora.UI

// An alert (a centred box) or an action sheet (buttons from the bottom) over a dimmed screen.
Rectangle {
    id: root
    property var controller: null
    readonly property bool sheet: controller ? controller.actionSheet : false
    readonly property var actions: controller ? controller.actions : []
    readonly property bool sideBySide: !sheet && actions.length === 2 && controller.textFields.length === 0
    color: Assets.color("dimmingColor")
    opacity: 0
    Component.onCompleted: opacity = 1
    Behavior on opacity { NumberAnimation { duration: 200 } }
    MouseArea { anchors.fill: parent }

    Rectangle {
        id: box
        width: root.sheet ? root.width - 16 : 270
        anchors.horizontalCenter: parent.horizontalCenter
        // On whole pixels: the software renderer leaves out a one-pixel separator between two.
        y: Math.round(root.sheet ? root.height - height - 16 : (root.height - height) / 2)
        height: column.height
        radius: 14
        color: Assets.color("dialogBackgroundColor")
        Column {
            id: column
            width: parent.width
            Item { width: 1; height: 18 }
            Text {
                width: parent.width - 32; x: 16
                visible: text !== ""
                text: root.controller ? root.controller.title : ""
                height: Math.ceil(implicitHeight)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: "Rubik"; font.weight: Font.Medium; font.pixelSize: 17
                color: Assets.color("dialogTextColor")
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width - 32; x: 16
                visible: text !== ""
                text: root.controller ? root.controller.message : ""
                height: Math.ceil(implicitHeight)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: "Rubik"; font.pixelSize: 13
                color: Assets.color("dialogMessageColor")
            }
            Repeater {
                model: root.controller ? root.controller.textFields : []
                Item {
                    width: column.width; height: 44
                    KitTextField {
                        id: field
                        x: 16; y: 10; width: parent.width - 32; height: 30; view: modelData
                        // The first field has the keyboard when the alert opens.
                        Component.onCompleted: if (index === 0) Qt.callLater(field.takeFocus)
                    }
                }
            }
            Item { width: 1; height: 16 }
            Rectangle { width: parent.width; height: 1; color: Assets.color("dialogSeparatorColor") }
            Flow {
                width: parent.width
                Repeater {
                    model: root.actions
                    Rectangle {
                        id: actionButton
                        width: root.sideBySide ? column.width / 2 : column.width
                        height: 44
                        color: tap.pressed ? Assets.color("dialogPressedColor") : "transparent"
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.focusable: true
                        Accessible.onPressAction: root.controller.userDidTapAction(index)
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                root.controller.userDidTapAction(index)
                                event.accepted = true
                            }
                        }
                        KitFocusRing { anchors.fill: parent; anchors.margins: 2; shown: actionButton.activeFocus; radius: 12 }
                        radius: 14
                        Rectangle { visible: root.sideBySide && index === 1; width: 1; height: parent.height; color: Assets.color("dialogSeparatorColor") }
                        Rectangle { visible: !root.sideBySide && index > 0; width: parent.width; height: 1; color: Assets.color("dialogSeparatorColor") }
                        Text {
                            anchors.centerIn: parent
                            width: parent.width - 12
                            horizontalAlignment: Text.AlignHCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 11
                            text: modelData.title
                            color: modelData.style === 2 ? Assets.color("destructiveColor") : Assets.color("accentColor")
                            font.family: "Rubik"
                            font.weight: modelData.style === 1 ? Font.Medium : Font.Normal
                            font.pixelSize: 17
                        }
                        TapHandler { id: tap; onTapped: root.controller.userDidTapAction(index) }
                    }
                }
            }
        }
    }
}
