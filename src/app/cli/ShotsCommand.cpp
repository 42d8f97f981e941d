#include "ShotsCommand.h"

#include "CommandLine.h"
#include "SampleTableViewController.h"
#include "app/AppContainer.h"
#include "app/LoadingOverlay.h"
#include "app/UtilsClass.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/WindowRenderer.h"

#include <QDir>
#include <functional>
#include <vector>

namespace {
struct Shot
{
    QString name;
    // Puts the picture's state on screen over `root`.
    std::function<void(UIViewController *root)> show;
};

void waitForTransitions()
{
    runMainQueueFor(450);
}

// Closes whatever the shot put over the root screen.
void dismissAll(UIViewController *root)
{
    if (root->presentedViewController())
        root->dismissViewControllerAnimated(false);
    waitForTransitions();
}

UINavigationController *presentSampleNavigation(UIViewController *root, bool withEmptyMessage)
{
    auto *first = new SampleTableViewController(QStringLiteral("Tachora"));
    auto *navigation = new UINavigationController(first);
    navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    root->presentViewController(navigation, false);
    auto *second = new SampleTableViewController(QStringLiteral("Routes"));
    navigation->pushViewController(second, false);
    if (withEmptyMessage) {
        second->view();
        second->tableView->setEmptyMessage(QStringLiteral("No routes yet"),
                                           QStringLiteral("Your recorded routes will be listed here."));
    }
    return navigation;
}

std::vector<Shot> shots()
{
    return {
        {QStringLiteral("root"), [](UIViewController *) {}},
        {QStringLiteral("alert"),
         [](UIViewController *root) {
             UtilsClass::shared().showConfirmation(root, QStringLiteral("Alert"),
                                                   QStringLiteral("Are you sure stop record?"),
                                                   QStringLiteral("Yes"), QStringLiteral("No"), {});
         }},
        {QStringLiteral("action-sheet"),
         [](UIViewController *root) {
             auto *sheet = new UIAlertController(QStringLiteral("Map"), QString(), UIAlertController::Style::ActionSheet);
             sheet->addAction(new UIAlertAction(QStringLiteral("Standard"), UIAlertAction::Style::Default));
             sheet->addAction(new UIAlertAction(QStringLiteral("Satellite"), UIAlertAction::Style::Default));
             sheet->addAction(new UIAlertAction(QStringLiteral("Cancel"), UIAlertAction::Style::Cancel));
             root->presentViewController(sheet, false);
         }},
        {QStringLiteral("navigation"), [](UIViewController *root) { presentSampleNavigation(root, false); }},
        {QStringLiteral("empty-table"), [](UIViewController *root) { presentSampleNavigation(root, true); }},
        {QStringLiteral("loading-overlay"), [](UIViewController *root) { showLoadingOverlay(root); }},
        {QStringLiteral("platform-settings"),
         [](UIViewController *) { UIApplication::shared().openURL(QUrl(UIApplication::openSettingsURLString())); }},
        {QStringLiteral("location-prompt"),
         [](UIViewController *) {
             PlatformPermissions::shared().request(PermissionKind::Location, QStringLiteral("whenInUse"), [](int) {});
         }},
    };
}
}

int runShotsCommand(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (line.out.isEmpty()) {
        err << "tachora: shots needs --out DIR\n";
        return 2;
    }
    if (!QDir().mkpath(line.out)) {
        err << "tachora: cannot create " << line.out << '\n';
        return 1;
    }
    UIWindow *window = AppContainer::shared().router().window();
    WindowRenderer renderer(window);
    renderer.show();
    UIViewController *root = window->rootViewController();
    for (const Shot &shot : shots()) {
        shot.show(root);
        waitForTransitions();
        const QString file = QDir(line.out).filePath(shot.name + QStringLiteral(".png"));
        if (!renderer.grab().save(file)) {
            err << "tachora: cannot write " << file << '\n';
            return 1;
        }
        out << file << '\n';
        hideLoadingOverlay(root);
        dismissAll(root);
    }
    return 0;
}
