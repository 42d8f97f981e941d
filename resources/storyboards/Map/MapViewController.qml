import QtQuick
import Tachora.UI
import QtQuick.Layouts
import "qrc:/ui"

// The map screen: the speed panel and the map share the main stack, one above the other in
// portrait and side by side in landscape; in the speed-only mode the panel fills the screen.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})
    readonly property bool mapShown: o.mapkit ? !o.mapkit.hidden : true

    component RoundButton: KitButton {
        width: 52
        height: 52
        Component.onCompleted: if (view) view.cornerRadius = 26
    }

    KitView {
        id: mainStack
        anchors.fill: parent
        view: root.o.mainStackView || null

        GridLayout {
            anchors.fill: parent
            rowSpacing: 0
            columnSpacing: 0
            flow: mainStack.view && mainStack.view.axis === 0 ? GridLayout.LeftToRight : GridLayout.TopToBottom
            rows: flow === GridLayout.TopToBottom ? 2 : 1
            columns: flow === GridLayout.LeftToRight ? 2 : 1

            KitView {
                id: speedPanel
                view: root.o.speedNewView || null
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: root.mapShown ? 300 : root.height
                Layout.preferredWidth: root.width

                KitView {
                    id: topStack
                    view: root.o.topStackView || null
                    anchors.centerIn: parent
                    width: parent.width * 0.8
                    // Alone on the screen, the figure grows with it.
                    height: root.mapShown ? Math.min(parent.height * 0.7, 210) : parent.height * 0.5
                    KitLabel {
                        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: unit.top }
                        view: root.o.speedNewlabelValue || null
                        fontScale: root.mapShown ? 1 : Math.max(1, Math.min(width / 300, height / 130))
                    }
                    KitLabel {
                        id: unit
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: 28
                        view: root.o.speedUnitLabel || null
                    }
                }
                // Right above the figure, and between the GPS indicator and the recording
                // animation where the panel is short.
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.max(14, topStack.y - height - 8)
                    width: parent.width - 2 * 84
                    spacing: 4
                    KitLabel {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, 180)
                        height: 24
                        view: root.o.sourceLabel || null
                    }
                    KitLabel {
                        width: parent.width
                        height: 52
                        view: root.o.sourceStatusLabel || null
                    }
                }
                KitView {
                    view: root.o.gpsView || null
                    anchors { left: parent.left; top: parent.top; margins: 16 }
                    width: 52; height: 40
                    Component.onCompleted: if (view) view.cornerRadius = 10
                    KitImage { anchors.fill: parent; anchors.margins: 6; view: root.o.gpsImageView || null }
                }
                KitView {
                    view: root.o.timeView || null
                    anchors { right: parent.right; top: parent.top; margins: 16 }
                    width: 40; height: 40
                }
                KitLabel {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 14 }
                    height: 24
                    view: root.o.kmCalculateLabel || null
                }
                RoundButton {
                    anchors { left: parent.left; bottom: parent.bottom; margins: 16 }
                    view: root.o.recordButton || null
                }
                RoundButton {
                    anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
                    view: root.o.fullScreenButton1 || null
                }
            }

            Item {
                visible: root.mapShown
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: 500
                Layout.preferredWidth: root.width

                KitMap {
                    anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomBar.top }
                    view: root.o.mapkit || null
                }
                Column {
                    anchors { right: parent.right; top: parent.top; margins: 12 }
                    spacing: 12
                    RoundButton { view: root.o.fullScreenButton || null }
                    RoundButton { view: root.o.basemapButton || null }
                    RoundButton { view: root.o.locationButton || null }
                }
                KitView {
                    id: bottomBar
                    view: root.o.bottomStackView || null
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 76
                    Rectangle { anchors.fill: parent; color: Assets.color("darkColor") }
                    Row {
                        anchors.centerIn: parent
                        spacing: 28
                        RoundButton { view: root.o.archiveButton || null }
                        RoundButton { view: root.o.photoButton || null }
                        RoundButton { view: root.o.menuButton || null }
                    }
                }
            }
        }
    }
}
