import QtQuick
import Tachora.UI

// A table: rows asked of the data source, cells reused by identifier, tap to select,
// swipe left (or right-click) to reveal Delete for editable rows.
KitView {
    id: root
    accessibleRole: Accessible.List
    Item {
        anchors.fill: parent
        KitAny {
            anchors.fill: parent
            view: root.view ? root.view.backgroundView : null
            visible: view !== null
        }
    }
    ListView {
        id: list
        anchors.fill: parent
        clip: true
        model: root.view ? root.view.count : 0
        Connections {
            target: root.view
            function onDataReloaded() { list.model = 0; list.model = Qt.binding(() => root.view ? root.view.count : 0) }
        }
        delegate: Item {
            id: row
            required property int index
            property var cell: root.view ? root.view.cellAt(index) : null
            width: ListView.view.width
            height: root.view ? root.view.heightAt(index) : 44
            // Rows are reached with Tab and selected with Enter or Space.
            activeFocusOnTab: true
            Accessible.role: Accessible.ListItem
            Accessible.name: cell ? cell.spokenText : ""
            Accessible.focusable: true
            Accessible.onPressAction: root.view.userDidSelect(row.index)
            onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    root.view.userDidSelect(row.index)
                    event.accepted = true
                }
            }
            Component.onDestruction: if (root.view && cell) root.view.rendererDidRelease(cell)

            Rectangle {
                id: deleteButton
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 88
                color: Assets.color("deleteActionColor")
                visible: content.x < 0
                Accessible.role: Accessible.Button
                Accessible.name: root.view ? root.view.deleteTitleAt(row.index) : ""
                Accessible.onPressAction: { content.x = 0; root.view.userDidDelete(row.index) }
                Text { anchors.centerIn: parent; Accessible.ignored: true; text: root.view ? root.view.deleteTitleAt(row.index) : ""; color: Assets.color("plainTextColor"); font.family: "Rubik"; font.pixelSize: 16 }
                TapHandler { onTapped: { content.x = 0; root.view.userDidDelete(row.index) } }
            }
            Item {
                id: content
                width: parent.width
                height: parent.height
                Behavior on x { NumberAnimation { duration: 150 } }
                KitCell { anchors.fill: parent; view: row.cell }
                DragHandler {
                    enabled: root.view ? root.view.canDelete(row.index) : false
                    xAxis.enabled: true; yAxis.enabled: false
                    xAxis.minimum: -deleteButton.width; xAxis.maximum: 0
                    onActiveChanged: if (!active) content.x = content.x < -deleteButton.width / 2 ? -deleteButton.width : 0
                }
                TapHandler {
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onTapped: (point, button) => {
                        if (button === Qt.RightButton && root.view.canDelete(row.index))
                            content.x = -deleteButton.width
                        else if (content.x < 0)
                            content.x = 0
                        else
                            root.view.userDidSelect(row.index)
                    }
                }
            }
            KitFocusRing { anchors.fill: parent; anchors.margins: 2; shown: row.activeFocus; radius: 6 }
            Rectangle {
                visible: root.view ? root.view.separatorsShown : false
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                height: 1
                color: Assets.color("rowSeparatorColor")
            }
        }
    }
}
