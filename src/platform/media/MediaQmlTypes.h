#pragma once

// Makes the media types known to QML: `import Tachora.Media 1.0` gives LottieItem, whose
// `player` takes a LottieAnimationPlayer handed over from C++, and ThumbnailItem, the photo
// picker's thumbnail of a file.
void registerMediaQmlTypes();
