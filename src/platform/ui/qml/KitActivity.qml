import QtQuick
import Tachora.UI

// A spinning activity indicator: eight fading spokes.
KitView {
    id: root
    accessibleRole: Accessible.ProgressBar
    accessibleName: view && view.accessibilityLabel !== "" ? view.accessibilityLabel : Assets.localized("Loading")
    Item {
        id: spinner
        readonly property real size: root.view && root.view.large ? 37 : 20
        anchors.centerIn: parent
        width: size
        height: size
        visible: root.view ? root.view.animating : false
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 1000; loops: Animation.Infinite
            running: spinner.visible
        }
        Repeater {
            model: 8
            Rectangle {
                x: spinner.width / 2 - width / 2
                y: 0
                width: spinner.size / 9
                height: spinner.size * 0.3
                radius: width / 2
                color: root.view ? root.view.color : Assets.color("indicatorColor")
                opacity: 0.25 + 0.75 * index / 7
                transform: Rotation { origin.x: width / 2; origin.y: spinner.height / 2; angle: index * 45 }
            }
        }
    }
}
