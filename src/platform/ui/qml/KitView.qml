import QtQuick

// Draws any kit view's common state: background, corner radius, shadow, hidden, alpha; reports
// its geometry back to the view; turns taps into the view's tap recognisers; draws the subviews
// added in code on top of what the scene declares.
Item {
    id: root
    property var view: null
    // Views the scene lays out report their frame; views added in code are placed by it.
    property bool placedByFrame: false
    default property alias content: contentItem.data
    // Renderers that place the subviews themselves (a scroll view, in its content) turn this off.
    property bool drawsSubviews: true
    readonly property color shownBackground: view && view.layerBackgroundColor.a > 0 ? view.layerBackgroundColor
                                           : (view ? view.backgroundColor : "transparent")

    visible: view ? !view.hidden : true
    opacity: view ? view.alpha : 1
    Behavior on opacity { NumberAnimation { duration: 300 } }
    x: placedByFrame && view ? view.frame.x : x
    y: placedByFrame && view ? view.frame.y : y
    width: placedByFrame && view ? view.frame.width : width
    height: placedByFrame && view ? view.frame.height : height
    clip: view ? (view.clipsToBounds || view.masksToBounds) : false

    function report() {
        if (view && !placedByFrame && width > 0 && height > 0)
            view.rendererDidLayout(x, y, width, height)
    }
    // A view set after the item got its size (a fixed width and height) reports it then.
    onViewChanged: report()
    onXChanged: report()
    onYChanged: report()
    onWidthChanged: report()
    onHeightChanged: report()

    KitShadow { anchors.fill: background; view: root.view; radius: background.radius }

    Rectangle {
        id: background
        anchors.fill: parent
        color: root.shownBackground
        radius: root.view ? root.view.cornerRadius : 0
    }

    Item {
        id: contentItem
        anchors.fill: parent
    }

    TapHandler {
        enabled: root.view !== null && root.view.tappable && root.view.userInteractionEnabled
        onTapped: root.view.rendererDidTap()
    }

    KitSubviews { anchors.fill: parent; view: root.view; visible: root.drawsSubviews }

    // The keyboard: a view that answers taps is reached with Tab and taken with Enter or Space,
    // as a tap would take it; a button (which sets keyboardControl) as a touch up inside.
    property bool keyboardControl: view !== null && view.tappable && view.userInteractionEnabled
    function activate() {
        if (view.kind === "button")
            view.touchUpInside()
        else
            view.rendererDidTap()
    }
    activeFocusOnTab: keyboardControl

    // What a screen reader calls the view and what it says it is. The renderers refine both:
    // a label is text named by its text, a button is named by its title.
    property string accessibleName: view ? view.accessibilityLabel : ""
    property int accessibleRole: keyboardControl ? Accessible.Button : Accessible.Pane
    Accessible.role: accessibleRole
    Accessible.name: accessibleName
    Accessible.focusable: keyboardControl
    Accessible.onPressAction: if (keyboardControl) activate()
    Keys.onPressed: (event) => {
        if (keyboardControl && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
            && !(event.modifiers & (Qt.AltModifier | Qt.ControlModifier))) {
            activate()
            event.accepted = true
        }
    }
    KitFocusRing { anchors.fill: parent; shown: root.activeFocus; radius: background.radius }
}
