import QtQuick

// The splash screen: its animation view is added in code and drawn over this dark background.
Item {
    property var controller: null
    property var outlets: null
}
