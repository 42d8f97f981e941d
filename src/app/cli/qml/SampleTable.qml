import QtQuick
import "qrc:/ui"

Item {
    id: root
    property var controller: null
    property var outlets: null
    KitTable { anchors.fill: parent; view: root.outlets ? root.outlets.tableView : null }
}
