import QtQuick
import Tachora.UI

KitView {
    id: root
    Image {
        anchors.fill: parent
        source: !root.view ? "" : (root.view.imageName !== "" ? Assets.imageUrl(root.view.imageName) : root.view.imageUrl)
        sourceSize: Qt.size(Math.max(1, width) * 2, Math.max(1, height) * 2)
        fillMode: !root.view ? Image.PreserveAspectFit
                  : [Image.Stretch, Image.PreserveAspectFit, Image.PreserveAspectCrop][root.view.contentMode]
        asynchronous: root.view ? root.view.imageName === "" : false
        smooth: true
    }
}
