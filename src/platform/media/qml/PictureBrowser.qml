import QtQuick
import Tachora.UI
import "qrc:/ui"

// The photo library in the window's own style: a bar with Cancel, the folder's path (which can
// be typed or pasted over: Enter goes there) beside an up button, and the folder's sub-folders
// and pictures as a grid of tiles. The keyboard reaches all of it: Tab goes from the path to
// up, Cancel and the grid; in the grid the arrow keys move the selection and Enter takes it;
// Backspace and Alt+Up go up a folder; Escape (left to the window) cancels.
Rectangle {
    id: root
    property var controller: null
    readonly property var library: controller ? controller.library : null
    color: Assets.color("darkColor")
    enabled: controller !== null && !controller.reading

    Component.onCompleted: Qt.callLater(() => grid.forceActiveFocus())

    function goUp() {
        if (library && library.canGoUp)
            library.goUp()
    }
    // Alt+Up from anywhere; the grid asks first, before its arrow keys move the selection.
    function takeAltUp(event) {
        if (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier)) {
            goUp()
            event.accepted = true
        }
    }
    Keys.onPressed: (event) => takeAltUp(event)

    Item {
        id: bar
        width: parent.width
        height: 52
        PickerButton {
            id: cancelButton
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            title: Assets.localized("Cancel")
            onActivated: root.controller.userDidCancel()
            KeyNavigation.tab: grid
        }
        Text {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (cancelButton.width + 16))
            elide: Text.ElideRight
            text: Assets.localized("Add from Gallery")
            color: Assets.color("lightTextColor")
            font.family: "Rubik"
            font.weight: Font.Medium
            font.pixelSize: 17
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        id: pathRow
        anchors { top: bar.bottom; left: parent.left; right: parent.right; leftMargin: 8; rightMargin: 12 }
        height: 40
        PickerButton {
            id: upButton
            iconName: "ic_folderUp"
            spokenName: Assets.localized("Up one folder")
            enabled: root.library !== null && root.library.canGoUp
            onActivated: root.goUp()
            KeyNavigation.tab: cancelButton
        }
        Rectangle {
            anchors { left: upButton.right; leftMargin: 8; right: parent.right; top: parent.top; bottom: parent.bottom }
            radius: 8
            color: Assets.color("fieldBackgroundColor")
            border.color: Assets.color("fieldBorderColor")
            TextInput {
                id: pathInput
                anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                selectByMouse: true
                color: Assets.color("fieldTextColor")
                font.family: "Rubik"
                font.pixelSize: 15
                text: root.library ? root.library.folder : ""
                activeFocusOnTab: true
                Accessible.name: Assets.localized("Folder path")
                onAccepted: root.controller.userDidEnterPath(text)
                // The end of a long path, where the folder's own name is, stays in view.
                onActiveFocusChanged: if (!activeFocus) cursorPosition = text.length
                KeyNavigation.tab: upButton
                KeyNavigation.backtab: grid
                Connections {
                    target: root.library
                    function onFolderChanged() {
                        pathInput.text = root.library.folder
                        grid.currentIndex = root.library.landingRow
                        grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
                    }
                }
            }
            KitFocusRing { anchors.fill: parent; shown: pathInput.activeFocus; radius: 8 }
        }
    }

    Text {
        id: pathProblem
        anchors { top: pathRow.bottom; left: parent.left; right: parent.right; leftMargin: 12; rightMargin: 12; topMargin: 6 }
        visible: text !== ""
        text: root.library ? root.library.pathProblem : ""
        wrapMode: Text.Wrap
        color: Assets.color("destructiveColor")
        font.family: "Rubik"
        font.pixelSize: 13
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    GridView {
        id: grid
        anchors { top: pathProblem.visible ? pathProblem.bottom : pathRow.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 4; rightMargin: 4 }
        clip: true
        model: root.library
        readonly property int columns: Math.max(3, Math.floor(width / 140))
        cellWidth: Math.floor(width / columns)
        cellHeight: cellWidth
        keyNavigationEnabled: true
        activeFocusOnTab: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: Assets.localized("Pictures")
        KeyNavigation.tab: pathInput
        KeyNavigation.backtab: cancelButton
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Keys.onPressed: (event) => {
            root.takeAltUp(event)
            if (event.accepted || event.modifiers & (Qt.AltModifier | Qt.ControlModifier))
                return
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (currentIndex >= 0)
                    root.controller.userDidChoose(currentIndex)
                event.accepted = true
            } else if (event.key === Qt.Key_Backspace) {
                root.goUp()
                event.accepted = true
            }
        }
        delegate: PictureTile {
            width: grid.cellWidth
            height: grid.cellHeight
            selected: GridView.isCurrentItem && grid.activeFocus
            onChosen: {
                grid.currentIndex = index
                root.controller.userDidChoose(index)
            }
        }
        footer: Text {
            width: grid.width
            height: visible ? 64 : 0
            visible: text !== ""
            text: root.library ? root.library.notice : ""
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            color: Assets.color("secondaryTextColor")
            font.family: "Rubik"
            font.pixelSize: 15
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
