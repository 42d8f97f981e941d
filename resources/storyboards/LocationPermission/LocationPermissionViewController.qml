import QtQuick
import "../Shared"

// The location permission screen.
PermissionLayout {
    property var controller: null
    symbol: "ic_locMarker"
}
