import QtQuick
import Tachora.UI

// The window's content: its root controller and everything presented over it, and over all of
// that the platform prompt, when one shows.
Rectangle {
    id: root
    property var uiWindow: null
    color: Assets.color("windowBackgroundColor")
    onWidthChanged: report()
    onHeightChanged: report()
    function report() {
        if (uiWindow && width > 0 && height > 0)
            uiWindow.rendererDidResize(width, height)
    }
    Component.onCompleted: report()

    ControllerView {
        anchors.fill: parent
        controller: root.uiWindow && root.uiWindow.keyAndVisible ? root.uiWindow.rootViewController : null
        enabled: !prompt.controller
    }

    ControllerView {
        id: prompt
        anchors.fill: parent
        controller: root.uiWindow && root.uiWindow.keyAndVisible ? root.uiWindow.platformPrompt : null
    }
}
