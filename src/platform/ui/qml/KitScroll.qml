import QtQuick

// A scroll view over its code-added subviews; with paging it snaps to whole widths.
KitView {
    id: root
    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: root.view ? Math.max(root.view.contentSize.width, width) : width
        contentHeight: root.view ? Math.max(root.view.contentSize.height, height) : height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        onContentXChanged: if (root.view && moving) root.view.userDidScroll(contentX, contentY)
        onMovementEnded: {
            if (root.view && root.view.pagingEnabled && width > 0)
                snap.to = Math.round(contentX / width) * width
            if (root.view && root.view.pagingEnabled) snap.start()
            else if (root.view) root.view.userDidEndDecelerating()
        }
        NumberAnimation {
            id: snap
            target: flick; property: "contentX"; duration: 200
            onFinished: { root.view.userDidScroll(flick.contentX, flick.contentY); root.view.userDidEndDecelerating() }
        }
        Connections {
            target: root.view
            function onChanged() {
                if (!flick.moving && !snap.running && root.view && flick.contentX !== root.view.contentOffset.x)
                    flick.contentX = root.view.contentOffset.x
            }
        }
        KitSubviews { width: flick.contentWidth; height: flick.contentHeight; view: root.view }
    }
}
