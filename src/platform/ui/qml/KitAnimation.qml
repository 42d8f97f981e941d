import QtQuick
import Tachora.Media

// A vector animation view: paints its player's current frame.
KitView {
    id: root
    LottieItem {
        anchors.fill: parent
        player: root.view ? root.view.player : null
    }
}
