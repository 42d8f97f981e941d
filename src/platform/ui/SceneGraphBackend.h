#pragma once

// Which renderer draws the window. Without a graphics device (a headless server, a virtual
// machine, Xvfb) OpenGL is emulated on the processor by the system's rasterizer, which brings a
// whole compiler with it: on such a machine the window held about 90 MB more than it does with
// Qt Quick's own software renderer, which draws the same screens. A choice the user made with
// QT_QUICK_BACKEND or QSG_RHI_BACKEND stands.
namespace SceneGraphBackend {
// Before the first window is made.
void choose();
}
