import QtQuick
import Tachora.UI

// The image picker: the photo library (our picture browser, or the desktop's own file dialog
// where it offers one) or the camera's viewfinder with a shutter and a cancel button.
Rectangle {
    id: root
    property var controller: null
    property var outlets: null
    readonly property bool library: controller !== null && controller.sourceType === 0
    color: Assets.color("windowBackgroundColor")

    Loader {
        anchors.fill: parent
        active: root.library
        source: !active ? "" : (root.controller.usesSystemDialog ? "SystemPictureDialog.qml" : "PictureBrowser.qml")
        onLoaded: item.controller = Qt.binding(() => root.controller)
    }

    Loader {
        anchors.fill: parent
        active: root.controller !== null && root.controller.sourceType === 1
        source: "CameraViewfinder.qml"
        onLoaded: item.controller = Qt.binding(() => root.controller)
    }

    // Over whatever is shown while the chosen file is read.
    Rectangle {
        anchors.fill: parent
        visible: root.controller !== null && root.controller.reading
        color: Assets.color("overlayColor")
        MouseArea { anchors.fill: parent }
        Text {
            anchors.centerIn: parent
            text: Assets.localized("Reading the picture…")
            color: Assets.color("plainTextColor")
            font.family: "Rubik"
            font.pixelSize: 15
        }
    }
}
