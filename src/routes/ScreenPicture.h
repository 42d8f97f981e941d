#pragma once

#include <QImage>

// A picture of what the app's window shows now, after pending updates; a null image when no
// window is on screen.
QImage screenPicture();
