import QtQuick
import Tachora.UI

// Page dots; a tap beside the current dot moves one page towards the tap.
KitView {
    id: root
    accessibleRole: Accessible.Indicator
    accessibleName: !view || view.numberOfPages === 0 ? ""
                    : Assets.localized("Page %1 of %2").arg(view.currentPage + 1).arg(view.numberOfPages)
    Row {
        id: dots
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: root.view ? root.view.numberOfPages : 0
            Rectangle {
                width: 8; height: 8; radius: 4
                color: root.view && index === root.view.currentPage ? root.view.currentPageIndicatorTintColor
                                                                   : (root.view ? root.view.pageIndicatorTintColor : Assets.color("indicatorColor"))
            }
        }
    }
    TapHandler {
        enabled: root.view !== null && root.view.enabled && root.view.userInteractionEnabled
        onTapped: (point) => {
            const current = dots.x + root.view.currentPage * 16 + 4
            root.view.userDidTap(point.position.x > current)
        }
    }
}
