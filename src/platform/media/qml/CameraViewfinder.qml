import QtQuick
import QtMultimedia
import Tachora.UI

// The camera's live picture with a shutter button and Cancel.
Item {
    id: root
    property var controller: null

    VideoOutput {
        id: viewfinder
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }
    onControllerChanged: if (controller) controller.attachViewfinder(viewfinder)

    Rectangle {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 32 }
        width: 72; height: 72; radius: 36
        color: Assets.color("fieldBackgroundColor"); border.color: Assets.color("shutterRingColor"); border.width: 4
        TapHandler { onTapped: root.controller.userDidPressShutter() }
    }
    Text {
        anchors { left: parent.left; leftMargin: 24; bottom: parent.bottom; bottomMargin: 56 }
        text: Assets.localized("Cancel")
        color: Assets.color("plainTextColor"); font.family: "Rubik"; font.pixelSize: 17
        TapHandler { onTapped: root.controller.userDidCancel() }
    }
}
