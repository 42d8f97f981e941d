import QtQuick

KitView {
    id: root
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#2b2750"
        Row {
            anchors.fill: parent
            anchors.margins: 2
            Repeater {
                model: root.view ? root.view.titles : []
                Rectangle {
                    width: parent.width / Math.max(1, root.view.titles.length)
                    height: parent.height
                    radius: 7
                    color: index === root.view.selectedSegmentIndex ? root.view.selectedSegmentTintColor : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        color: "white"
                        font.family: "Rubik"
                        font.weight: Font.Medium
                        font.pixelSize: 15
                    }
                    TapHandler { onTapped: root.view.userSelect(index) }
                }
            }
        }
    }
}
