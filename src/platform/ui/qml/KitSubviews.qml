import QtQuick

// The subviews a controller added in code (overlays, animation views, pages...), drawn in
// the order added, each placed by its frame.
Item {
    id: root
    property var view: null
    // Which of them: all by default; a screen draws those behind its scene and those over it
    // apart.
    property var views: view ? view.subviews : []

    Repeater {
        model: root.views
        KitAny { view: modelData; placedByFrame: true }
    }
}
