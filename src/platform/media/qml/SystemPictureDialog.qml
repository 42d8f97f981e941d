import QtQuick
import QtQuick.Dialogs
import Tachora.UI

// The photo library in the desktop's own file dialog, opened in the pictures folder and
// showing only pictures.
Item {
    id: root
    property var controller: null

    FileDialog {
        id: dialog
        title: Assets.localized("Add from Gallery")
        fileMode: FileDialog.OpenFile
        nameFilters: root.controller ? root.controller.nameFilters : []
        currentFolder: root.controller ? root.controller.libraryFolder : ""
        onAccepted: root.controller.userDidPickFile(selectedFile)
        onRejected: root.controller.userDidCancel()
    }
    // Opened once the dialog's folder and filters have taken the controller's values.
    onControllerChanged: if (controller) Qt.callLater(dialog.open)
}
