import QtQuick

// Draws a view with the renderer its kind names.
Loader {
    id: root
    property var view: null
    property bool placedByFrame: false
    readonly property var renderers: ({
        "view": "KitView.qml", "label": "KitLabel.qml", "button": "KitButton.qml",
        "image": "KitImage.qml", "textField": "KitTextField.qml", "stack": "KitView.qml",
        "activity": "KitActivity.qml", "table": "KitTable.qml", "collection": "KitCollection.qml",
        "scroll": "KitScroll.qml", "pageControl": "KitPageControl.qml", "segmented": "KitSegmented.qml",
        "cell": "KitCell.qml", "map": "KitMap.qml", "animation": "KitAnimation.qml"
    })
    // A view placed by its frame positions itself inside the loader; the loader only takes its
    // size. Otherwise the loader is laid out by its user and sizes the view.
    width: placedByFrame && item ? item.width : implicitWidth
    height: placedByFrame && item ? item.height : implicitHeight
    source: view ? (renderers[view.kind] || "KitView.qml") : ""
    onLoaded: {
        item.placedByFrame = Qt.binding(() => root.placedByFrame)
        item.view = Qt.binding(() => root.view)
    }
}
