import QtQuick

// Draws one controller by its kind, then whatever it presents, on top.
Item {
    id: root
    property var controller: null
    readonly property var renderers: ({
        "scene": "SceneView.qml", "navigation": "NavigationView.qml",
        "alert": "AlertView.qml", "activity": "ActivityView.qml"
    })

    Loader {
        anchors.fill: parent
        source: root.controller ? (root.renderers[root.controller.controllerKind] || "SceneView.qml") : ""
        onLoaded: item.controller = Qt.binding(() => root.controller)
    }

    Loader {
        id: presented
        anchors.fill: parent
        active: root.controller !== null && root.controller.presentedViewController !== null
        source: "ControllerView.qml"
        onLoaded: item.controller = Qt.binding(() => root.controller ? root.controller.presentedViewController : null)
        // Full-screen presentations slide up; alerts and sheets fade in by themselves.
        onItemChanged: if (item && root.controller.presentedViewController.controllerKind === "scene"
                           || item && root.controller.presentedViewController.controllerKind === "navigation") slideUp.start()
        NumberAnimation { id: slideUp; target: presented; property: "y"; from: root.height; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }
}
