#include "MapHandOff.h"

#include "app/DarkColor.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UINavigationController.h"
#include "speedometer/MapBuilder.h"
#include "speedometer/MapViewController.h"

void presentMapRoot(UIViewController *presenter)
{
    MapViewController *map = MapBuilder::make();
    UINavigationBarAppearance::standard().set(darkColor(), Bundle::main().color(QStringLiteral("lightTextColorNav")),
                                              UIFont::named(QStringLiteral("Rubik-Regular"), 20));
    auto *navigation = new UINavigationController(map);
    navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    presenter->showViewController(navigation, nullptr);
}
