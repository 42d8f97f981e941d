import QtQuick
import Tachora.UI

// A navigation controller: the bar (title, left button or back) and the top screen.
Item {
    id: root
    property var controller: null
    readonly property var stack: controller ? controller.viewControllers : []
    readonly property var topController: stack.length > 0 ? stack[stack.length - 1] : null
    readonly property var appearance: controller ? controller.appearance : null
    readonly property bool barShown: controller ? !controller.navigationBarHidden : false

    Item {
        id: content
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: bar.visible ? bar.bottom : parent.top }
        clip: true
        enabled: !overTop.presenting
        ControllerView {
            id: topView
            width: content.width
            height: content.height
            controller: root.topController ? root.topController : null
            drawsPresented: false
        }
        NumberAnimation { id: slide; target: topView; property: "x"; duration: 300; easing.type: Easing.OutCubic }
    }
    onTopControllerChanged: {
        if (!controller) return
        slide.from = controller.lastChangeWasPush ? width : -width / 3
        slide.to = 0
        slide.restart()
    }

    Rectangle {
        id: bar
        visible: root.barShown
        enabled: !overTop.presenting
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        color: !root.appearance ? Assets.color("darkColor")
               : Qt.rgba(root.appearance.backgroundColor.r, root.appearance.backgroundColor.g, root.appearance.backgroundColor.b,
                         root.appearance.opaqueBackground || !root.appearance.translucent ? 1 : 0.85)
        Text {
            anchors.centerIn: parent
            width: parent.width - 120
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.topController && root.topController.navigationItem ? root.topController.navigationItem.title : ""
            color: root.appearance ? root.appearance.titleColor : Assets.color("plainTextColor")
            font.family: root.appearance ? root.appearance.titleFontFamily : "Rubik"
            font.weight: root.appearance ? root.appearance.titleFontWeight : Font.Normal
            font.pixelSize: root.appearance ? root.appearance.titleFontSize : 20
        }
        Item {
            id: left
            readonly property var item: root.topController && root.topController.navigationItem ? root.topController.navigationItem.leftBarButtonItem : null
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: 56
            visible: item !== null || root.stack.length > 1
            Image {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: left.item !== null && left.item.imageName !== ""
                source: visible ? Assets.imageUrl(left.item.imageName) : ""
                sourceSize: Qt.size(48, 48)
            }
            Text {
                anchors.centerIn: parent
                visible: left.item === null
                Accessible.ignored: true
                text: "‹"
                color: root.appearance ? root.appearance.tintColor : Assets.color("plainTextColor")
                font.pixelSize: 34
            }
            function activate() { left.item ? left.item.tap() : root.controller.userDidPop() }
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: left.item && left.item.title !== "" ? left.item.title : Assets.localized("Back")
            Accessible.focusable: visible
            Accessible.onPressAction: left.activate()
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    left.activate()
                    event.accepted = true
                }
            }
            KitFocusRing { anchors.fill: parent; anchors.margins: 4; shown: left.activeFocus; radius: 8 }
            TapHandler { onTapped: left.activate() }
        }
    }

    // What the top screen presents covers the bar too, as it covers the whole window.
    ControllerView {
        id: overTop
        anchors.fill: parent
        controller: root.topController ? root.topController : null
        drawsOwn: false
    }
}
