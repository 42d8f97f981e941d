import QtQuick

// A walkthrough page: the pager adds its image in code; the texts stand in the pager.
Item {
    property var controller: null
    property var outlets: null
}
