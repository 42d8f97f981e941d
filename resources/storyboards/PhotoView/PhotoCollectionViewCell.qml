import QtQuick
import "qrc:/ui"

// A card: the photo filling the top, the description below it.
Item {
    id: root
    property var cell: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    KitView {
        anchors.fill: parent
        view: root.o.contentView || null
        KitImage {
            id: photo
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.height - 64
            view: root.o.photoImageView || null
        }
        KitLabel {
            anchors { left: parent.left; right: parent.right; top: photo.bottom; bottom: parent.bottom
                      leftMargin: 12; rightMargin: 12 }
            view: root.o.examDesc || null
        }
    }
}
