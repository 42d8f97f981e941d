/*
 * Runs the type registrations of the window, media and map renderers once per process; later calls
 * return at once.
 */
#include "QmlTypes.h"

#include "platform/map/MapQmlTypes.h"
#include "platform/media/MediaQmlTypes.h"
#include "platform/ui/WindowRenderer.h"

void registerAppQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WindowRenderer::registerTypes();
    registerMediaQmlTypes();
    registerMapQmlTypes();
}
