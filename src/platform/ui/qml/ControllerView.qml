import QtQuick

// Draws one controller by its kind, then whatever it presents, on top. What is presented takes
// every pointer event and the keyboard's focus: the controller beneath is disabled meanwhile,
// and a mouse area under the presented layer keeps taps on its empty parts from going through.
Item {
    id: root
    property var controller: null
    // A navigation view draws its top screen without that screen's presentations, and draws
    // those itself over its bar.
    property bool drawsOwn: true
    property bool drawsPresented: true
    readonly property bool presenting: presented.active
    readonly property var renderers: ({
        "scene": "SceneView.qml", "navigation": "NavigationView.qml",
        "alert": "AlertView.qml", "activity": "ActivityView.qml"
    })

    Loader {
        anchors.fill: parent
        active: root.drawsOwn
        enabled: !presented.active
        source: root.controller && active ? (root.renderers[root.controller.controllerKind] || "SceneView.qml") : ""
        onLoaded: item.controller = Qt.binding(() => root.controller)
    }

    MouseArea {
        anchors.fill: parent
        visible: presented.active
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Loader {
        id: presented
        anchors.fill: parent
        active: root.drawsPresented && root.controller !== null && root.controller.presentedViewController !== null
        source: "ControllerView.qml"
        onLoaded: item.controller = Qt.binding(() => root.controller ? root.controller.presentedViewController : null)
        // Full-screen presentations slide up; alerts and sheets fade in by themselves.
        onItemChanged: if (item && root.controller.presentedViewController.controllerKind === "scene"
                           || item && root.controller.presentedViewController.controllerKind === "navigation") slideUp.start()
        NumberAnimation { id: slideUp; target: presented; property: "y"; from: root.height; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }
}
