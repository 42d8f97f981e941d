import QtQuick

// A grid of reusable cells, sized by the collection's flow layout, over its background view.
KitView {
    id: root
    accessibleRole: Accessible.List
    KitAny {
        anchors.fill: parent
        view: root.view ? root.view.backgroundView : null
        visible: view !== null
    }
    GridView {
        id: grid
        anchors.fill: parent
        clip: true
        readonly property size itemSize: root.view && root.view.count > 0 ? root.view.sizeAt(0) : Qt.size(100, 100)
        cellWidth: itemSize.width + (root.view ? root.view.spacing : 0)
        cellHeight: itemSize.height + (root.view ? root.view.spacing : 0)
        model: root.view ? root.view.count : 0
        Connections {
            target: root.view
            function onDataReloaded() { grid.model = 0; grid.model = Qt.binding(() => root.view ? root.view.count : 0) }
        }
        delegate: Item {
            id: item
            required property int index
            property var cell: root.view ? root.view.cellAt(index) : null
            width: grid.cellWidth
            height: grid.cellHeight
            Component.onDestruction: if (root.view && cell) root.view.rendererDidRelease(cell)
            KitCell {
                x: (root.view ? root.view.spacing : 0) / 2
                y: x
                width: grid.itemSize.width
                height: grid.itemSize.height
                view: item.cell
            }
            TapHandler { onTapped: root.view.userDidSelect(item.index) }
            activeFocusOnTab: true
            Accessible.role: Accessible.ListItem
            Accessible.name: cell ? cell.spokenText : ""
            Accessible.focusable: true
            Accessible.onPressAction: root.view.userDidSelect(item.index)
            onActiveFocusChanged: if (activeFocus) grid.positionViewAtIndex(index, GridView.Contain)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    root.view.userDidSelect(item.index)
                    event.accepted = true
                }
            }
            KitFocusRing {
                x: (root.view ? root.view.spacing : 0) / 2
                y: x
                width: grid.itemSize.width
                height: grid.itemSize.height
                shown: item.activeFocus
                radius: 8
            }
        }
    }
}
