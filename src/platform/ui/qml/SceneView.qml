import QtQuick
import Tachora.UI

// A screen: its root view's background, the storyboard scene that lays the outlets out, and
// the subviews added in code (loading overlay, animations, empty messages...) on top.
Rectangle {
    id: root
    property var controller: null
    readonly property var rootView: controller ? controller.view : null
    color: rootView && rootView.backgroundColor.a > 0 ? rootView.backgroundColor : Assets.color("darkColor")
    onWidthChanged: report()
    onHeightChanged: report()
    onRootViewChanged: report()
    function report() {
        if (rootView && width > 0 && height > 0)
            rootView.rendererDidLayout(0, 0, width, height)
    }

    KitSubviews { anchors.fill: parent; views: root.rootView ? root.rootView.subviewsBehindScene : [] }

    Loader {
        anchors.fill: parent
        active: root.controller !== null && root.controller.sceneUrl.toString() !== ""
        source: active ? root.controller.sceneUrl : ""
        onLoaded: {
            item.controller = Qt.binding(() => root.controller)
            item.outlets = Qt.binding(() => root.controller ? root.controller.outlets : null)
        }
    }

    KitSubviews { anchors.fill: parent; views: root.rootView ? root.rootView.subviewsOverScene : [] }
    // Nothing below a screen's overlay may be touched while it is shown.
    MouseArea {
        readonly property var over: root.rootView ? root.rootView.subviewsOverScene : []
        anchors.fill: parent
        enabled: over.length > 0 && over[over.length - 1].frame.width >= root.width
        visible: enabled
        z: -1
    }
}
