import QtQuick
import Tachora.UI
import "qrc:/ui"

// The layout both permission screens share: the heading at the top, the title and the
// description in the middle, continue and not now at the bottom.
Item {
    id: root
    property var outlets: null
    // The picture above the title.
    property string symbol: ""
    readonly property var o: outlets ? outlets : ({})

    KitLabel {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24; topMargin: 56 }
        height: 32
        view: root.o.titleLabel || null
        onViewChanged: if (view) view.textAlignment = 1
    }
    Column {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 32 }
        spacing: 16
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96; height: 96
            source: root.symbol !== "" ? "qrc:/images/" + root.symbol + ".svg" : ""
            sourceSize: Qt.size(192, 192)
        }
        KitLabel {
            width: parent.width; height: 36
            view: root.o.perTitleLabel || null
            onViewChanged: if (view) view.textAlignment = 1
        }
        KitLabel {
            width: parent.width; height: 110
            view: root.o.perDesLabel || null
            onViewChanged: if (view) { view.textAlignment = 1; view.numberOfLines = 0; view.textColor = Assets.color("secondaryTextColor") }
        }
    }
    Column {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 28 }
        spacing: 8
        KitButton {
            width: parent.width; height: 50
            view: root.o.continueButton || null
            onViewChanged: if (view) { view.backgroundColor = Assets.color("accentColor"); view.cornerRadius = 25 }
        }
        KitButton {
            width: parent.width; height: 44
            view: root.o.notNowButton || null
            onViewChanged: if (view) view.titleColor = Assets.color("secondaryTextColor")
        }
    }
}
