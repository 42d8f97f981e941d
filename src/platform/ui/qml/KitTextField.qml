import QtQuick
import Tachora.UI

// A one-line input. There is no edit menu: the field asks its view, which refuses every
// edit action, and the paste, copy and cut shortcuts are swallowed. Select all (Ctrl+A) only
// selects, so it works; Enter is left to the screen (an alert takes its preferred action).
KitView {
    id: root
    accessibleName: ""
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
        // The input is what a screen reader edits; the view around it stays unnamed.
        Accessible.name: !root.view ? "" : (root.view.accessibilityLabel !== "" ? root.view.accessibilityLabel : root.view.placeholder)
        activeFocusOnTab: true
        function isEditShortcut(event) {
            return event.matches(StandardKey.Paste) || event.matches(StandardKey.Copy) || event.matches(StandardKey.Cut)
        }
        Keys.onShortcutOverride: (event) => {
            if (isEditShortcut(event))
                event.accepted = !root.view.canPerformAction("paste:")
        }
        Keys.onPressed: (event) => {
            if (isEditShortcut(event))
                event.accepted = true
        }
        Connections {
            target: root.view
            function onEditingEnded() { input.focus = false }
        }
    }
    KitFocusRing { anchors.fill: parent; shown: input.activeFocus; radius: 6 }
    // Gives the field the keyboard, as a dialog that opens with it does.
    function takeFocus() { input.forceActiveFocus() }
    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text === ""
        Accessible.ignored: true
        text: root.view ? root.view.placeholder : ""
        color: Assets.color("placeholderTextColor")
        font: input.font
    }
}
