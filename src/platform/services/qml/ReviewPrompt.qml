import QtQuick
import Tachora.UI
import "qrc:/ui"

// The store's review prompt: the app's question, five stars and the close button, in a box
// like an alert's over the dimmed window.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property int chosen: controller ? controller.chosenStars : 0

    Rectangle {
        id: box
        width: 270
        height: column.height
        anchors.centerIn: parent
        radius: 14
        color: Assets.color("dialogBackgroundColor")
        Column {
            id: column
            width: parent.width
            Item { width: 1; height: 18 }
            Text {
                width: parent.width - 32; x: 16
                text: root.controller ? root.controller.title : ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: "Rubik"; font.weight: Font.Medium; font.pixelSize: 17
                color: Assets.color("dialogTextColor")
            }
            Item { width: 1; height: 4 }
            Text {
                objectName: "reviewMessage"
                width: parent.width - 32; x: 16
                text: root.controller ? root.controller.message : ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: "Rubik"; font.pixelSize: 13
                color: Assets.color("dialogMessageColor")
            }
            Item { width: 1; height: 10 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Repeater {
                    model: root.controller ? root.controller.starCount : 0
                    Item {
                        id: star
                        objectName: "star" + (index + 1)
                        width: 36; height: 36
                        readonly property bool filled: index < root.chosen
                        activeFocusOnTab: root.chosen === 0
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                root.controller.userDidTapStar(index + 1)
                                event.accepted = true
                            }
                        }
                        Canvas {
                            id: shape
                            anchors.fill: parent
                            readonly property color outline: Assets.color("accentColor")
                            property bool filled: star.filled
                            onFilledChanged: requestPaint()
                            onPaint: {
                                const context = getContext("2d")
                                context.reset()
                                const middle = width / 2, outer = width / 2 - 3, inner = outer * 0.45
                                context.beginPath()
                                for (let i = 0; i < 10; ++i) {
                                    const radius = i % 2 === 0 ? outer : inner
                                    const angle = -Math.PI / 2 + i * Math.PI / 5
                                    context.lineTo(middle + radius * Math.cos(angle), middle + radius * Math.sin(angle))
                                }
                                context.closePath()
                                context.lineWidth = 2
                                context.strokeStyle = outline
                                context.stroke()
                                if (filled) {
                                    context.fillStyle = outline
                                    context.fill()
                                }
                            }
                        }
                        KitFocusRing { anchors.fill: parent; shown: star.activeFocus; radius: 8 }
                        TapHandler { onTapped: root.controller.userDidTapStar(index + 1) }
                    }
                }
            }
            Item { width: 1; height: 14 }
            Rectangle { width: parent.width; height: 1; color: Assets.color("dialogSeparatorColor") }
            Rectangle {
                id: close
                width: parent.width; height: 44
                radius: 14
                color: closeTap.pressed ? Assets.color("dialogPressedColor") : "transparent"
                activeFocusOnTab: true
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        root.controller.userDidTapClose()
                        event.accepted = true
                    }
                }
                Text {
                    anchors.centerIn: parent
                    text: root.controller ? root.controller.closeTitle : ""
                    color: Assets.color("accentColor")
                    font.family: "Rubik"; font.weight: Font.Medium; font.pixelSize: 17
                }
                KitFocusRing { anchors.fill: parent; anchors.margins: 2; shown: close.activeFocus; radius: 12 }
                TapHandler { id: closeTap; onTapped: root.controller.userDidTapClose() }
            }
        }
    }
}
