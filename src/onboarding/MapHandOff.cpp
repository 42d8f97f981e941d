#include "MapHandOff.h"

#include "screenkit/DarkColor.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UINavigationController.h"

void presentMapRoot(UIViewController *presenter, const MapRootFactory &makeMap)
{
    UINavigationBarAppearance::standard().set(darkColor(), Bundle::main().color(QStringLiteral("lightTextColorNav")),
                                              UIFont::named(QStringLiteral("Rubik-Regular"), 20));
    auto *navigation = new UINavigationController(makeMap());
    navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    presenter->showViewController(navigation, nullptr);
}
