#include "app/AppContainer.h"
#include "media/PictureLibraryFixture.h"
#include "routes/RouteArchiveFixture.h"
#include "routes/RouteListBuilder.h"
#include "routes/RouteListViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/UIImagePickerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStackView.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/WindowRenderer.h"
#include "speedometer/MapViewController.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {
// What a screen reader user reaches and works: each of these needs a name to be told apart.
bool isControl(QAccessible::Role role)
{
    static const QList<QAccessible::Role> controls{
        QAccessible::Button,      QAccessible::PushButton, QAccessible::EditableText, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::PageTab,    QAccessible::ListItem,     QAccessible::ComboBox};
    return controls.contains(role);
}

void walk(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit)
{
    if (!node || node->state().invisible)
        return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit);
}

// The controls shown in `window` that a screen reader could only call by their role.
QStringList unnamedControls(QWindow *window)
{
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), [&unnamed](QAccessibleInterface *node) {
        if (isControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject *object = node->object();
            const auto *view = object ? object->property("view").value<QObject *>() : nullptr;
            unnamed << QStringLiteral("%1 (role %2)")
                           .arg(view ? view->objectName() : QString::fromLatin1(object ? object->metaObject()->className() : "?"))
                           .arg(int(node->role()));
        }
    });
    return unnamed;
}

// The names of the shown nodes of `role`.
QStringList namesOf(QWindow *window, QAccessible::Role role)
{
    QStringList names;
    walk(QAccessible::queryAccessibleInterface(window), [&names, role](QAccessibleInterface *node) {
        if (node->role() == role)
            names << node->text(QAccessible::Name);
    });
    return names;
}

// The accessible node of the renderer that draws `view`.
QAccessibleInterface *nodeDrawing(QWindow *window, const QObject *view)
{
    QAccessibleInterface *found = nullptr;
    walk(QAccessible::queryAccessibleInterface(window), [&found, view](QAccessibleInterface *node) {
        if (!found && node->object() && node->object()->property("view").value<QObject *>() == view)
            found = node;
    });
    return found;
}
}

// What a screen reader finds on each screen: every control is named, and the speed figure is
// said with its unit.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlOfEverySceneIsNamed();
    void speedFigureIsNamedWithItsUnit();
    void routeRowsAreNamedByWhatTheyShow();
    void photoPickerIsNamedThroughout();

private:
    QWindow *window() const { return m_renderer->view(); }

    RouteArchiveFixture m_app;
    std::unique_ptr<WindowRenderer> m_renderer;
};

void AccessibilityTest::initTestCase()
{
    // As a screen reader's arrival does, before the first item exists. (Without a reader's bus
    // the platform does not count itself active; the tree is built all the same.)
    QAccessible::setActive(true);
    QVERIFY(m_app.launch());
    m_renderer = std::make_unique<WindowRenderer>(AppContainer::shared().router().window());
    m_renderer->show();
    runMainQueueFor(450);
}

void AccessibilityTest::everyControlOfEverySceneIsNamed()
{
    UIViewController *root = AppContainer::shared().router().window()->topMostController();
    QStringList faults = unnamedControls(window());
    for (const auto &[storyboard, identifier] : UIStoryboard::registeredScenes()) {
        auto *navigation = new UINavigationController(UIStoryboard(storyboard).instantiateViewController(identifier));
        navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
        root->presentViewController(navigation, false);
        runMainQueueFor(450);
        for (const QString &control : unnamedControls(window()))
            faults << storyboard + QLatin1Char('/') + identifier + QStringLiteral(": ") + control;
        root->dismissViewControllerAnimated(false);
        runMainQueueFor(450);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void AccessibilityTest::speedFigureIsNamedWithItsUnit()
{
    MapViewController *map = m_app.app.map;
    QAccessibleInterface *figure = nodeDrawing(window(), map->speedNewlabelValue);
    QVERIFY(figure);
    QCOMPARE(figure->role(), QAccessible::StaticText);
    const QString name = figure->text(QAccessible::Name);
    QVERIFY2(name.startsWith(map->speedNewlabelValue->text()), qPrintable(name));
    QVERIFY2(!map->speedUnitLabel->text().isEmpty() && name.endsWith(map->speedUnitLabel->text()), qPrintable(name));
    // The control that holds the focus around it says it too, since a reader speaks its changes.
    QAccessibleInterface *panel = nodeDrawing(window(), map->topStackView);
    QVERIFY(panel);
    QCOMPARE(panel->role(), QAccessible::Button);
    QVERIFY2(panel->text(QAccessible::Name).startsWith(name), qPrintable(panel->text(QAccessible::Name)));
}

// A row is one stop for a screen reader: its caption, the route's name and its figures at once.
void AccessibilityTest::routeRowsAreNamedByWhatTheyShow()
{
    const QVariantMap fix{{"Order", 1}, {"Speed", "10"}, {"Time", "14.06.2024 08:15"}, {"XY", "29.0,41.0"}, {"UnitLabel", "km/h"}};
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{{"1718352000-Lakeside", QVariantMap{{"p1", fix}}}}));
    RouteListViewController *list = RouteListBuilder::make();
    QVERIFY(m_app.show(list));
    runMainQueueFor(450);
    const QStringList rows = namesOf(window(), QAccessible::ListItem);
    m_app.popToMap();
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows.constFirst().contains(QStringLiteral("Lakeside")) && rows.constFirst().contains(QStringLiteral("km")),
             qPrintable(rows.constFirst()));
}

// The photo library's browser: its buttons, path field and tiles, a damaged photo said as such.
void AccessibilityTest::photoPickerIsNamedThroughout()
{
    PictureLibraryFixture library;
    UIViewController *root = AppContainer::shared().router().window()->topMostController();
    root->presentViewController(new UIImagePickerController(UIImagePickerController::SourceType::PhotoLibrary), false);
    const QString damaged = QStringLiteral("broken.jpg, Cannot be read");
    runMainQueueUntil([this, &damaged] { return namesOf(window(), QAccessible::ListItem).contains(damaged); });
    const QStringList unnamed = unnamedControls(window());
    const QStringList tiles = namesOf(window(), QAccessible::ListItem);
    const QStringList buttons = namesOf(window(), QAccessible::Button);
    const QStringList fields = namesOf(window(), QAccessible::EditableText);
    root->dismissViewControllerAnimated(false);
    runMainQueueFor(450);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    QCOMPARE(tiles, QStringList({"Folder Holidays", "a.png", "b.png", damaged}));
    QVERIFY2(buttons.contains("Cancel") && buttons.contains("Up one folder"), qPrintable(buttons.join(u',')));
    QCOMPARE(fields, QStringList{"Folder path"});
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
