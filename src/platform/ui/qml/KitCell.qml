import QtQuick

// A reusable cell: its own scene when it has one, otherwise the plain text label.
KitView {
    id: root
    Loader {
        anchors.fill: parent
        active: root.view !== null && root.view.sceneUrl.toString() !== ""
        source: active ? root.view.sceneUrl : ""
        onLoaded: {
            item.cell = Qt.binding(() => root.view)
            item.outlets = Qt.binding(() => root.view ? root.view.outlets : null)
        }
    }
    KitLabel {
        anchors.fill: parent
        anchors.leftMargin: 16
        view: root.view && root.view.sceneUrl.toString() === "" ? root.view.textLabel : null
        visible: view !== null
    }
}
