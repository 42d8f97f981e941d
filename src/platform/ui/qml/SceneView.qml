import QtQuick

// A screen: its root view's background, the storyboard scene that lays the outlets out, and
// the subviews added in code (loading overlay, animations, empty messages...) on top.
Rectangle {
    id: root
    property var controller: null
    readonly property var rootView: controller ? controller.view : null
    color: rootView && rootView.backgroundColor.a > 0 ? rootView.backgroundColor : "#1d1937"
    onWidthChanged: report()
    onHeightChanged: report()
    onRootViewChanged: report()
    function report() {
        if (rootView && width > 0 && height > 0)
            rootView.rendererDidLayout(0, 0, width, height)
    }

    Loader {
        anchors.fill: parent
        active: root.controller !== null && root.controller.sceneUrl.toString() !== ""
        source: active ? root.controller.sceneUrl : ""
        onLoaded: {
            item.controller = Qt.binding(() => root.controller)
            item.outlets = Qt.binding(() => root.controller ? root.controller.outlets : null)
        }
    }

    KitSubviews { anchors.fill: parent; view: root.rootView }
    // Nothing below a screen's overlay may be touched while it is shown.
    MouseArea {
        anchors.fill: parent
        enabled: root.rootView !== null && root.rootView.subviews.length > 0
                 && root.rootView.subviews[root.rootView.subviews.length - 1].frame.width >= root.width
        visible: enabled
        z: -1
    }
}
