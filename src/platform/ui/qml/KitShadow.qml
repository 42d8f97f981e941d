import QtQuick
import Tachora.UI

// A soft layer shadow: a few widening translucent outlines behind the view, offset as the
// layer's shadow offset says. Cheap enough for every button of a screen.
Item {
    id: root
    property var view: null
    property real radius: 0
    readonly property real strength: view ? view.shadowOpacity : 0
    visible: strength > 0
    x: view ? view.shadowOffset.width : 0
    y: view ? view.shadowOffset.height : 0
    z: -1

    Repeater {
        model: root.visible ? 4 : 0
        Rectangle {
            readonly property real spread: root.view ? root.view.shadowRadius * (index + 1) / 8 : 0
            x: -spread
            y: -spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: root.view ? root.view.shadowColor : Assets.color("shadowColor")
            opacity: root.strength * 0.18
        }
    }
}
