import QtQuick
import Tachora.UI

// An image view: its asset or local address, and over it the picture handed over in code,
// which fades in (and the asset out) when it arrives.
KitView {
    id: root
    accessibleRole: keyboardControl ? Accessible.Button : Accessible.Graphic
    readonly property bool hasPicture: root.view ? root.view.hasPicture : false
    readonly property int fadeMs: root.view ? root.view.pictureFadeSeconds * 1000 : 0
    Image {
        anchors.fill: parent
        source: !root.view ? "" : (root.view.imageName !== "" ? Assets.imageUrl(root.view.imageName) : root.view.imageUrl)
        sourceSize: Qt.size(Math.max(1, width) * 2, Math.max(1, height) * 2)
        fillMode: !root.view ? Image.PreserveAspectFit
                  : [Image.Stretch, Image.PreserveAspectFit, Image.PreserveAspectCrop][root.view.contentMode]
        asynchronous: root.view ? root.view.imageName === "" : false
        smooth: true
        opacity: root.hasPicture ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: root.fadeMs } }
    }
    PictureItem {
        anchors.fill: parent
        view: root.view
        opacity: root.hasPicture ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.fadeMs } }
    }
}
