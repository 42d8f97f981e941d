import QtQuick
import Tachora.UI
import "qrc:/ui"

// The walkthrough's controls over its pages (which the pager puts behind this scene): skip at
// the top; in the bottom 200 points, which the pages leave free of their images, the title, the
// description, and the row of previous, page dots and next.
Item {
    id: root
    property var controller: null
    property var outlets: null
    readonly property var o: outlets ? outlets : ({})

    KitImage {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 200
        view: root.o.bgImageView || null
        onViewChanged: if (view) view.backgroundColor = Assets.color("darkColor")
    }
    KitButton {
        anchors { right: parent.right; top: parent.top; margins: 16 }
        width: 88; height: 36
        view: root.o.closeButton || null
        onViewChanged: if (view) { view.backgroundColor = Assets.color("translucentDarkColor"); view.cornerRadius = 18 }
    }
    Column {
        anchors { left: parent.left; right: parent.right; bottom: buttons.top; margins: 24; bottomMargin: 8 }
        spacing: 6
        KitLabel {
            width: parent.width; height: 30
            view: root.o.titleLabel || null
            onViewChanged: if (view) view.textAlignment = 1
        }
        KitLabel {
            width: parent.width; height: 66
            view: root.o.descriptionLabel || null
            onViewChanged: if (view) { view.textAlignment = 1; view.numberOfLines = 3 }
        }
    }
    Item {
        id: buttons
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 20 }
        height: 44
        KitButton {
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            view: root.o.prevButton || null
            onViewChanged: if (view) view.imageName = "ic_backArrow"
        }
        KitPageControl {
            anchors.centerIn: parent
            width: 80; height: 24
            view: root.o.pageControl || null
        }
        KitButton {
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 132; height: 44
            view: root.o.nextButton || null
            onViewChanged: if (view) { view.backgroundColor = Assets.color("accentColor"); view.cornerRadius = 22 }
        }
    }
}
