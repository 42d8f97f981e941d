import QtQuick
import Tachora.UI

KitView {
    id: root
    // How much larger than the view's font the scene draws the text (a figure that grows with
    // the screen); the text still shrinks to fit its box.
    property real fontScale: 1
    // The label itself is the text a screen reader meets, so that a view's own name (the speed
    // figure's, with its unit) is said instead of the drawn text.
    accessibleName: !view ? "" : (view.accessibilityLabel !== "" ? view.accessibilityLabel : view.text)
    accessibleRole: Accessible.StaticText
    Text {
        anchors.fill: parent
        Accessible.ignored: true
        text: root.view ? root.view.text : ""
        color: root.view ? root.view.textColor : Assets.color("plainTextColor")
        font.family: root.view ? root.view.fontFamily : "Rubik"
        font.weight: root.view ? root.view.fontWeight : Font.Normal
        font.pixelSize: (root.view ? root.view.fontSize : 17) * root.fontScale
        horizontalAlignment: !root.view ? Text.AlignLeft
                             : [Text.AlignLeft, Text.AlignHCenter, Text.AlignRight][root.view.textAlignment]
        verticalAlignment: Text.AlignVCenter
        wrapMode: root.view && root.view.numberOfLines !== 1 ? Text.WordWrap : Text.NoWrap
        maximumLineCount: root.view && root.view.numberOfLines > 0 ? root.view.numberOfLines : 1000
        elide: Text.ElideRight
        // One line shrinks to fit the width; wrapped text only when it does not fit the box.
        fontSizeMode: wrapMode === Text.NoWrap ? Text.HorizontalFit : Text.Fit
        minimumPixelSize: 8
    }
}
