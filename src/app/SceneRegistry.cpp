#include "SceneRegistry.h"

#include "gallery/AddPhotoViewController.h"
#include "gallery/PhotoViewViewController.h"
#include "onboarding/LaunchScreenViewController.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapViewController.h"
#include "platform/ui/UIStoryboard.h"

namespace {
template<typename Controller>
void scene(const char *storyboard, const char *identifier)
{
    UIStoryboard::registerScene(QString::fromLatin1(storyboard), QString::fromLatin1(identifier),
                                [] { return new Controller; });
}
}

void registerScenes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    scene<LaunchScreenViewController>("LaunchScreen", "LaunchScreenViewController");
    scene<MapViewController>("Map", "MapViewController");
    scene<RouteListViewController>("RouteList", "RouteListViewController");
    scene<RouteDetailViewController>("RouteDetail", "RouteDetailViewController");
    scene<PhotoViewViewController>("PhotoView", "PhotoViewViewController");
    scene<AddPhotoViewController>("AddPhoto", "AddPhotoViewController");
}
