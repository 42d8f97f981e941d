import QtQuick

KitView {
    id: root
    Row {
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: root.view ? root.view.numberOfPages : 0
            Rectangle {
                width: 8; height: 8; radius: 4
                color: root.view && index === root.view.currentPage ? root.view.currentPageIndicatorTintColor
                                                                   : (root.view ? root.view.pageIndicatorTintColor : "gray")
            }
        }
    }
}
