#include "MapHandOff.h"

#include "screenkit/DarkColor.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UINavigationController.h"

void presentMapRoot(UIViewController *presenter, const MapRootFactory &makeMap)
{
    auto *navigation = new UINavigationController(makeMap());
    // The global bar look, for this and every later navigation bar: opaque dark background,
    // the title in Rubik, white buttons.
    UINavigationBarAppearance &appearance = UINavigationBarAppearance::standard();
    appearance.set(darkColor(), Bundle::main().color(QStringLiteral("lightTextColorNav")),
                   UIFont::named(QStringLiteral("Rubik-Regular"), 20));
    appearance.setBar(Qt::white, true, true);
    navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    presenter->showViewController(navigation, nullptr);
}
