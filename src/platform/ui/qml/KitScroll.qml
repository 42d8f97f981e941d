import QtQuick

// A scroll view over its code-added subviews. With paging, a drag comes to rest on a whole
// page: the next one in the drag's direction when it was flung or dragged past half a page,
// otherwise the page it started from, as on a phone. Scrolls the code asks for are animated by
// the view itself; this only follows its offset.
KitView {
    id: root
    drawsSubviews: false
    // A release faster than this (points per second) turns the page even on a short drag.
    readonly property real flingVelocity: 300

    Flickable {
        id: flick
        property real dragStartX: 0
        property int releasePage: 0
        anchors.fill: parent
        clip: true
        contentWidth: root.view ? Math.max(root.view.contentSize.width, width) : width
        contentHeight: root.view ? Math.max(root.view.contentSize.height, height) : height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.view ? root.view.userInteractionEnabled : true

        function pageAfterRelease() {
            const start = Math.round(dragStartX / width)
            const moved = contentX - start * width
            // A fast release turns the page the way the finger went, however short the drag.
            const fast = Math.abs(horizontalVelocity) > root.flingVelocity
            let page = start
            if (moved > width / 2 || (fast && moved > 0)) page = start + 1
            else if (moved < -width / 2 || (fast && moved < 0)) page = start - 1
            const last = Math.max(0, Math.ceil(contentWidth / width) - 1)
            return Math.max(0, Math.min(last, page))
        }

        onContentXChanged: if (root.view && (moving || snap.running)) root.view.userDidScroll(contentX, contentY)
        onDraggingChanged: {
            if (dragging) {
                snap.stop()
                dragStartX = contentX
            } else if (width > 0) {
                releasePage = pageAfterRelease()
            }
        }
        onFlickStarted: if (root.view && root.view.pagingEnabled) cancelFlick()
        onMovementEnded: {
            if (!root.view) return
            if (root.view.pagingEnabled && width > 0) {
                snap.to = releasePage * width
                snap.start()
            } else {
                root.view.userDidEndDecelerating()
            }
        }
        NumberAnimation {
            id: snap
            target: flick; property: "contentX"; duration: 220; easing.type: Easing.OutCubic
            onFinished: if (root.view) { root.view.userDidScroll(flick.contentX, flick.contentY); root.view.userDidEndDecelerating() }
        }
        // Follows the view's offset unless the user is moving the content; a renderer made
        // afresh starts where the view is.
        function follow() {
            if (!moving && !snap.running && root.view && contentX !== root.view.contentOffset.x)
                contentX = root.view.contentOffset.x
        }
        Connections {
            target: root.view
            function onChanged() { flick.follow() }
        }
        Component.onCompleted: follow()
        onContentWidthChanged: follow()
        KitSubviews { width: flick.contentWidth; height: flick.contentHeight; view: root.view }
    }
}
