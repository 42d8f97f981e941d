import QtQuick
import Tachora.Media
import Tachora.UI
import "qrc:/ui"

// One entry of the picture browser's grid: a folder with its name, or a picture's thumbnail,
// which is made off the main thread. A camera icon stands in until the thumbnail arrives; a
// file that cannot be read is marked so, in words and with a crossed-out frame.
Item {
    id: root
    required property int index
    required property string name
    required property bool isFolder
    required property string path
    required property string spokenName
    property bool selected: false
    readonly property bool unreadable: picture.status === ThumbnailItem.Unreadable
    signal chosen()

    Accessible.role: Accessible.ListItem
    Accessible.name: unreadable ? spokenName + ", " + Assets.localized("Cannot be read") : spokenName
    Accessible.focusable: true
    Accessible.selected: selected
    Accessible.onPressAction: chosen()

    Rectangle {
        id: tile
        anchors.fill: parent
        anchors.margins: 4
        radius: 8
        clip: true
        color: Assets.color("generalBackgroundColor")

        ThumbnailItem {
            id: picture
            anchors.fill: parent
            path: root.isFolder ? "" : root.path
        }
        Image {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: root.isFolder ? -10 : (root.unreadable ? -12 : 0)
            visible: picture.status !== ThumbnailItem.Ready
            width: root.isFolder ? parent.width * 0.45 : 32
            height: width
            opacity: root.isFolder || root.unreadable ? 1 : 0.4
            source: root.isFolder ? Assets.imageUrl("ic_folder") : Assets.imageUrl(root.unreadable ? "ic_brokenPicture" : "ic_photo")
            sourceSize: Qt.size(width * 2, height * 2)
            Accessible.ignored: true
        }
        Text {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; verticalCenterOffset: 14 }
            visible: root.unreadable
            horizontalAlignment: Text.AlignHCenter
            text: Assets.localized("Cannot be read")
            color: Assets.color("secondaryTextColor")
            font.family: "Rubik"
            font.pixelSize: 12
            Accessible.ignored: true
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 24
            color: root.isFolder ? "transparent" : Assets.color("overlayColor")
            Text {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: root.isFolder ? Text.AlignHCenter : Text.AlignLeft
                text: root.name
                elide: Text.ElideMiddle
                color: Assets.color("lightTextColor")
                font.family: "Rubik"
                font.pixelSize: 12
                Accessible.ignored: true
            }
        }
    }
    KitFocusRing { anchors.fill: tile; shown: root.selected; radius: tile.radius }
    TapHandler { onTapped: root.chosen() }
}
