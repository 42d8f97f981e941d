import QtQuick
import Tachora.UI

KitView {
    id: root
    accessibleRole: Accessible.Grouping
    Rectangle {
        anchors.fill: parent
        radius: 8
        border.color: root.view ? root.view.borderColor : "transparent"
        border.width: root.view && root.view.borderColor.a > 0 ? 1 : 0
        // A control given a layer background shows that one instead.
        color: root.view && root.view.layerBackgroundColor.a > 0 ? root.view.layerBackgroundColor : Assets.color("segmentedBackgroundColor")
        Row {
            anchors.fill: parent
            anchors.margins: 2
            Repeater {
                model: root.view ? root.view.titles : []
                Rectangle {
                    id: segment
                    activeFocusOnTab: true
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            root.view.userSelect(index)
                            event.accepted = true
                        }
                    }
                    KitFocusRing { anchors.fill: parent; shown: segment.activeFocus; radius: 7 }
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData
                    Accessible.checkable: true
                    Accessible.checked: index === root.view.selectedSegmentIndex
                    Accessible.focusable: true
                    Accessible.onPressAction: root.view.userSelect(index)
                    Accessible.onToggleAction: root.view.userSelect(index)
                    width: parent.width / Math.max(1, root.view.titles.length)
                    height: parent.height
                    radius: 7
                    color: index === root.view.selectedSegmentIndex ? root.view.selectedSegmentTintColor : "transparent"
                    Text {
                        anchors.centerIn: parent
                        Accessible.ignored: true
                        text: modelData
                        color: index === root.view.selectedSegmentIndex ? root.view.selectedTitleColor : root.view.titleColor
                        font.family: "Rubik"
                        font.weight: Font.Medium
                        font.pixelSize: 15
                    }
                    TapHandler { onTapped: root.view.userSelect(index) }
                }
            }
        }
    }
}
