import QtQuick
import "../Shared"

// The notification permission screen.
PermissionLayout {
    property var controller: null
    symbol: "ic_feedback"
}
