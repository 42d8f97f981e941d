import QtQuick
import Tachora.UI

// An activity indicator: eight fading spokes that spin while the work's length is unknown, and a
// ring that fills with the percentage inside once the work tells how far it is.
KitView {
    id: root
    readonly property real progress: root.view ? root.view.progress : -1
    readonly property bool animating: root.view ? root.view.animating : false
    readonly property color tint: root.view ? root.view.color : Assets.color("indicatorColor")
    accessibleRole: Accessible.ProgressBar
    accessibleName: view && view.accessibilityLabel !== "" ? view.accessibilityLabel
                    : progress >= 0 ? Math.floor(Math.min(1, progress) * 100) + " %" : Assets.localized("Loading")
    Item {
        id: spinner
        readonly property real size: root.view && root.view.large ? 37 : 20
        anchors.centerIn: parent
        width: size
        height: size
        visible: root.animating && root.progress < 0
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
                color: root.tint
                opacity: 0.25 + 0.75 * index / 7
                transform: Rotation { origin.x: width / 2; origin.y: spinner.height / 2; angle: index * 45 }
            }
        }
    }
    Canvas {
        id: ring
        anchors.centerIn: parent
        width: 64
        height: 64
        visible: root.animating && root.progress >= 0
        onVisibleChanged: requestPaint()
        Connections {
            target: root
            function onProgressChanged() { ring.requestPaint() }
        }
        onPaint: {
            const context = getContext("2d");
            context.reset();
            context.lineWidth = 5;
            context.strokeStyle = Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.25);
            context.beginPath();
            context.arc(width / 2, height / 2, width / 2 - 4, 0, 2 * Math.PI);
            context.stroke();
            context.strokeStyle = root.tint;
            context.beginPath();
            context.arc(width / 2, height / 2, width / 2 - 4, -Math.PI / 2,
                        -Math.PI / 2 + 2 * Math.PI * Math.min(1, Math.max(0, root.progress)));
            context.stroke();
        }
        Text {
            anchors.centerIn: parent
            text: Math.floor(Math.min(1, Math.max(0, root.progress)) * 100) + " %"
            color: root.tint
            font.pixelSize: 13
            font.bold: true
            Accessible.ignored: true
        }
    }
}
