import QtQuick
import Tachora.UI

// Marks the control that has the keyboard's focus.
Rectangle {
    property bool shown: false
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Assets.color("focusRingColor")
}
