import QtQuick
import QtQuick.Dialogs
import Tachora.UI

// The image picker: the system's file dialog for the photo library, or the camera's
// viewfinder with a shutter and a cancel button.
Rectangle {
    id: root
    property var controller: null
    property var outlets: null
    color: Assets.color("windowBackgroundColor")

    FileDialog {
        id: library
        title: Assets.localized("Add from Gallery")
        fileMode: FileDialog.OpenFile
        nameFilters: root.controller ? root.controller.nameFilters : []
        currentFolder: root.controller ? root.controller.libraryFolder : ""
        onAccepted: root.controller.userDidPickFile(selectedFile)
        onRejected: root.controller.userDidCancel()
    }
    // Opened once the dialog's folder and filters have taken the controller's values.
    onControllerChanged: if (controller && controller.sourceType === 0) Qt.callLater(library.open)

    Text {
        anchors.centerIn: parent
        visible: root.controller !== null && root.controller.reading
        text: Assets.localized("Reading the picture…")
        color: Assets.color("plainTextColor")
        font.pixelSize: 15
    }

    Loader {
        anchors.fill: parent
        active: root.controller !== null && root.controller.sourceType === 1
        source: "CameraViewfinder.qml"
        onLoaded: item.controller = Qt.binding(() => root.controller)
    }
}
