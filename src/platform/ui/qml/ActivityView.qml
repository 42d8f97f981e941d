import QtQuick
import QtQuick.Dialogs
import Tachora.UI

// The share sheet: what can be done with the shared item, and Cancel. "Save Image" and the
// sheet's files ask for the file with the platform's save dialog.
Rectangle {
    id: root
    property var controller: null
    color: Assets.color("dimmingColor")
    MouseArea { anchors.fill: parent; onClicked: root.controller.userDidCancel() }

    Rectangle {
        // The save dialog takes the sheet's place while it is open.
        visible: !(root.controller && root.controller.choosingSaveLocation)
        width: root.width - 16
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height - height - 16
        height: column.height + 16
        radius: 14
        color: Assets.color("dialogBackgroundColor")
        Column {
            id: column
            y: 8
            width: parent.width
            // A picture's size on one line, a shared text on as many as it needs.
            Text {
                x: 16; width: parent.width - 32
                topPadding: 8; bottomPadding: 8
                text: root.controller ? root.controller.summary : ""
                color: Assets.color("sheetMessageColor"); font.family: "Rubik"; font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "saveError"
                x: 16; width: parent.width - 32
                visible: text !== ""
                bottomPadding: 8
                text: root.controller ? root.controller.saveError : ""
                color: Assets.color("errorTextColor"); font.family: "Rubik"; font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Repeater {
                model: (root.controller ? root.controller.activities : []).concat(["Cancel"])
                Rectangle {
                    id: row
                    width: column.width; height: 48
                    color: "transparent"
                    function choose() {
                        if (modelData === "Cancel")
                            root.controller.userDidCancel()
                        else
                            root.controller.userDidChoose(modelData)
                    }
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: Assets.localized(modelData)
                    Accessible.focusable: true
                    Accessible.onPressAction: row.choose()
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            row.choose()
                            event.accepted = true
                        }
                    }
                    KitFocusRing { anchors.fill: parent; anchors.margins: 2; shown: row.activeFocus; radius: 10 }
                    Rectangle { width: parent.width; height: 1; color: Assets.color("dialogSeparatorColor") }
                    Text {
                        anchors.centerIn: parent
                        text: Assets.localized(modelData)
                        color: Assets.color("accentColor"); font.family: "Rubik"; font.pixelSize: 17
                        font.weight: modelData === "Cancel" ? Font.Medium : Font.Normal
                    }
                    TapHandler { onTapped: row.choose() }
                }
            }
        }
    }

    // One dialog for every kind of file; what it shows is set from the controller as it
    // opens, so it never shows the kind saved before.
    // The dialog lives in the window's overlay, not in the sheet: it is closed with the sheet,
    // or it would stay over whatever screen comes next.
    Component.onDestruction: saveDialog.close()
    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: Assets.localized("Save")
        rejectLabel: Assets.localized("Cancel")
        onAccepted: root.controller.userDidChooseSaveLocation(selectedFile)
        onRejected: root.controller.userDidCancelSaveLocation()
    }

    Connections {
        target: root.controller
        function onSaveStateChanged() {
            const sheet = root.controller
            if (!sheet.choosingSaveLocation) {
                saveDialog.close()
                return
            }
            if (saveDialog.visible)
                return
            saveDialog.title = Assets.localized(sheet.saveTitle)
            saveDialog.nameFilters = [Assets.localized(sheet.saveFilterName) + " (*." + sheet.saveSuffix + ")"]
            saveDialog.currentFolder = sheet.saveFolder
            saveDialog.selectedFile = sheet.suggestedSaveFile
            saveDialog.open()
        }
    }
}
