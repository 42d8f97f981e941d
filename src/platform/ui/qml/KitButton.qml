import QtQuick
import Tachora.UI

KitView {
    id: root
    accessibleName: !view ? "" : (view.accessibilityLabel !== "" ? view.accessibilityLabel : view.title)
    accessibleRole: Accessible.Button
    Image {
        id: icon
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.6
        height: width
        visible: root.view && root.view.imageName !== ""
        source: visible ? Assets.imageUrl(root.view.imageName) : ""
        sourceSize: Qt.size(width * 2, height * 2)
        fillMode: Image.PreserveAspectFit
    }
    Text {
        anchors.fill: parent
        Accessible.ignored: true
        visible: root.view && root.view.title !== "" && !icon.visible
        text: root.view ? root.view.title : ""
        color: root.view ? root.view.titleColor : Assets.color("plainTextColor")
        font.family: root.view ? root.view.fontFamily : "Rubik"
        font.weight: root.view ? root.view.fontWeight : Font.Medium
        font.pixelSize: root.view ? root.view.fontSize : 17
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    opacity: root.view ? root.view.alpha * (root.view.enabled ? (tap.pressed ? 0.6 : 1) : 0.4) : 1
    keyboardControl: root.view !== null && root.view.enabled && root.view.userInteractionEnabled
    TapHandler {
        id: tap
        enabled: root.view !== null && root.view.enabled && root.view.userInteractionEnabled
        onTapped: root.view.touchUpInside()
    }
}
