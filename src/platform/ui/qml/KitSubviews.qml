import QtQuick

// The subviews a controller added in code (overlays, animation views, pages...), drawn in
// the order added, each placed by its frame.
Item {
    id: root
    property var view: null

    Repeater {
        model: root.view ? root.view.subviews : []
        KitAny { view: modelData; placedByFrame: true }
    }
}
