#pragma once

// Makes the media types known to QML: `import Tachora.Media 1.0` gives LottieItem, whose
// `player` takes a LottieAnimationPlayer handed over from C++.
void registerMediaQmlTypes();
