#pragma once

#include <QImage>

// A picture of what the app's window shows now, after pending updates. When the window is not
// on screen (headless runs) it is rendered offscreen for the picture; a null image when the app
// has no window at all.
QImage screenPicture();
