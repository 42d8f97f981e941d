import QtQuick
import Tachora.UI
import "qrc:/ui"

// A button of the picture browser's bars: a title or an icon, taken with a tap, Enter or Space.
Rectangle {
    id: root
    property string title: ""
    property string iconName: ""
    property string spokenName: title
    signal activated()

    implicitWidth: iconName !== "" ? 44 : label.implicitWidth + 24
    implicitHeight: 40
    radius: 8
    color: tap.pressed ? Assets.color("separatorColor") : "transparent"
    opacity: enabled ? 1 : 0.35
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) activated()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            root.activated()
            event.accepted = true
        }
    }

    Image {
        anchors.centerIn: parent
        visible: root.iconName !== ""
        width: 24; height: 24
        source: visible ? Assets.imageUrl(root.iconName) : ""
        sourceSize: Qt.size(48, 48)
        Accessible.ignored: true
    }
    Text {
        id: label
        anchors.centerIn: parent
        visible: root.iconName === ""
        text: root.title
        color: Assets.color("lightTextColor")
        font.family: "Rubik"
        font.pixelSize: 17
        Accessible.ignored: true
    }
    TapHandler { id: tap; onTapped: root.activated() }
    KitFocusRing { anchors.fill: parent; shown: root.activeFocus; radius: root.radius }
}
