import QtQuick
import Tachora.UI

// A one-line input. There is no edit menu: the field asks its view, which refuses every
// edit action, and the paste shortcut is swallowed.
KitView {
    id: root
    Rectangle { anchors.fill: parent; color: Assets.color("fieldBackgroundColor"); radius: 6; border.color: Assets.color("fieldBorderColor") }
    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        verticalAlignment: TextInput.AlignVCenter
        color: root.view ? root.view.textColor : Assets.color("fieldTextColor")
        font.family: "Rubik"
        font.pixelSize: 16
        selectByMouse: false
        persistentSelection: false
        clip: true
        text: root.view ? root.view.text : ""
        onTextEdited: if (root.view) root.view.text = text
        Keys.onShortcutOverride: (event) => {
            if (event.matches(StandardKey.Paste) || event.matches(StandardKey.Copy)
                || event.matches(StandardKey.Cut) || event.matches(StandardKey.SelectAll))
                event.accepted = !root.view.canPerformAction("paste:")
        }
        Keys.onPressed: (event) => {
            if (event.matches(StandardKey.Paste) || event.matches(StandardKey.Copy)
                || event.matches(StandardKey.Cut) || event.matches(StandardKey.SelectAll))
                event.accepted = true
        }
        Connections {
            target: root.view
            function onEditingEnded() { input.focus = false }
        }
    }
    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text === ""
        text: root.view ? root.view.placeholder : ""
        color: Assets.color("placeholderTextColor")
        font: input.font
    }
}
