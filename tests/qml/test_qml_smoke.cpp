/*
 * Draws the app's storyboard scenes, the kit's views and dialogs, the walkthrough and the photo
 * picker in one shared window, and fails on Qt warnings or on a difference from a reference
 * picture. The app and its renderer are set up once; each drawing test then opens a message log,
 * presents a controller on the topmost one, lets the main queue run, grabs the window and compares
 * it. It dismisses what it presented before reading the log, so warnings raised while closing
 * count too and the next test starts from the same root. Storyboard scenes also have their item
 * tree walked, to match what is drawn with the controller's outlets and view sizes. The colour
 * test stands apart: it reads the QML sources from the resources and uses no window.
 */
#include "ReferencePicture.h"
#include "app/AppContainer.h"
#include "media/PictureLibraryFixture.h"
#include "screenkit/LoadingOverlay.h"
#include "app/cli/MapScreenDriver.h"
#include "onboarding/WalkBuilder.h"
#include "onboarding/WalkthroughViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/map/TileSource.h"
#include "platform/media/picker/UIImagePickerController.h"
#include "platform/services/PlatformSettingsViewController.h"
#include "platform/services/SFSafariViewController.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UIStackView.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "platform/ui/WindowRenderer.h"
#include "support/MessageLog.h"
#include "support/LaunchedApp.h"

#include <QDirIterator>
#include <QQmlPropertyMap>
#include <QRegularExpression>
#include <algorithm>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {
// A table and a collection with a few plain cells.
class SampleLists : public UITableViewDataSource, public UICollectionViewDataSource
{
public:
    int numberOfRows(UITableView *) override { return 3; }
    UIReusableCell *cellForRow(UITableView *table, int row) override { return cell(table, row); }
    int numberOfItems(UICollectionView *) override { return 4; }
    UIReusableCell *cellForItem(UICollectionView *collection, int item) override { return cell(collection, item); }

private:
    // Serves both kinds of list through their common base, so the table shows "Row 0" to "Row 2"
    // and the collection "Row 0" to "Row 3". The static_cast is unchecked: it holds because
    // registerSampleCell registers a factory for UITableViewCell under the same "Cell" identifier.
    // Change the identifier or the cell class in both places together.
    static UIReusableCell *cell(UIReusingListView *list, int index)
    {
        auto *cell = static_cast<UITableViewCell *>(list->dequeueReusableCell(QStringLiteral("Cell")));
        cell->textLabel()->setText(QStringLiteral("Row %1").arg(index));
        return cell;
    }
};

// Creates a view, gives it its frame in the parent's coordinates and adds it to the parent. The
// pointer comes back with its concrete type, so callers can chain a setter of that class.
template<typename View>
View *place(UIView *parent, const QRectF &frame)
{
    auto *view = new View;
    view->setFrame(frame);
    parent->addSubview(view);
    return view;
}

// Has to be called on a list before its cells are dequeued, since SampleLists uses what
// dequeueReusableCell returns without a null check.
void registerSampleCell(UIReusingListView *list)
{
    list->registerCell(QStringLiteral("Cell"), [] { return new UITableViewCell(QStringLiteral("Cell")); });
}

// A screen whose code-added subviews use every generic renderer of the kit.
UIViewController *everyViewKind(SampleLists *lists)
{
    // The data source goes to the lists as a raw pointer, so the caller has to keep it alive for
    // as long as they may ask for cells. The frames are fixed because the result is compared with
    // a reference picture: moving or resizing a view here changes that picture.
    auto *screen = new UIViewController;
    UIView *root = screen->view();
    place<UILabel>(root, {10, 10, 200, 30})->setText(QStringLiteral("Label"));
    place<UIButton>(root, {10, 50, 44, 44})->setImage(QStringLiteral("ic_start"));
    place<UIButton>(root, {60, 50, 120, 44})->setTitle(QStringLiteral("Title"));
    place<UIImageView>(root, {190, 50, 44, 44})->setImage(QStringLiteral("ic_gpsFull"));
    place<UITextField>(root, {10, 100, 200, 36})->setPlaceholder(QStringLiteral("Enter name"));
    place<UIStackView>(root, {10, 140, 100, 20});
    place<UIActivityIndicatorView>(root, {220, 100, 40, 40})->startAnimating();
    auto *table = place<UITableView>(root, {10, 170, 370, 150});
    // Cells are registered before the data source is set, so the list can already make a cell when
    // it first has rows to show.
    registerSampleCell(table);
    table->setDataSource(lists);
    auto *collection = place<UICollectionView>(root, {10, 330, 370, 150});
    registerSampleCell(collection);
    collection->setDataSource(lists);
    auto *scroll = place<UIScrollView>(root, {10, 490, 370, 80});
    // The content is two pages of 370 wide in a 370 wide view. The label at x 400 starts 30 into
    // the second page, so it lies outside the visible part until the view is scrolled.
    scroll->setContentSize(QSizeF(740, 80));
    place<UILabel>(scroll, {400, 0, 100, 30})->setText(QStringLiteral("Page 2"));
    place<UIPageControl>(root, {10, 580, 370, 20})->setNumberOfPages(3);
    auto *segments = place<UISegmentedControl>(root, {10, 610, 370, 32});
    segments->setTitles({QStringLiteral("km/h"), QStringLiteral("mph")});
    segments->setSelectedSegmentIndex(0);
    // This table gets no data source and therefore no rows, which is the case the empty message is
    // for.
    auto *empty = place<UITableView>(root, {10, 650, 370, 150});
    empty->setEmptyMessage(QStringLiteral("Empty"), QStringLiteral("Nothing here yet."));
    return screen;
}

// Waits a fixed span instead of for a condition, so each call costs the full time. Layout and
// drawing that follow a change to the controllers have to fit into it before a picture is grabbed.
void settle()
{
    runMainQueueFor(450);
}

// Every view that some renderer item below `item` draws (the kit's renderers name theirs `view`).
QSet<QObject *> drawnViews(const QQuickItem *item)
{
    QSet<QObject *> views;
    // An item without a `view` property yields an invalid variant, which converts to null and is
    // skipped. The set therefore never contains null, and outletsNotDrawn relies on that.
    if (auto *view = item->property("view").value<QObject *>())
        views.insert(view);
    for (const QQuickItem *child : item->childItems())
        views.unite(drawnViews(child));
    return views;
}

// The views the scene lays out at a size that never learnt it: a view that does not know its
// bounds places the subviews added to it in code at nothing, and they never show.
QStringList viewsUnawareOfTheirSize(const QQuickItem *item)
{
    QStringList unaware;
    // The cast gives null both for items without a view and for objects that are not a UIView;
    // such an item is not judged itself, but its children still are.
    auto *view = qobject_cast<UIView *>(item->property("view").value<QObject *>());
    // Views placed by their own frame are exempt, as are items with no width or no height. For
    // example, an item laid out at 390 by 44 whose view still has a 0 by 0 frame is reported by
    // its object name.
    if (view && !item->property("placedByFrame").toBool() && item->width() > 0 && item->height() > 0
        && view->frame().size() != item->size())
        unaware << view->objectName();
    for (const QQuickItem *child : item->childItems())
        unaware << viewsUnawareOfTheirSize(child);
    return unaware;
}

// The outlets the controller declares that its scene never lays out: a misspelt name in the
// scene reads as null there and draws nothing, without a warning.
QStringList outletsNotDrawn(const UIViewController *controller, const QSet<QObject *> &drawn)
{
    QStringList missing;
    const QQmlPropertyMap *outlets = controller->outlets();
    for (const QString &name : outlets->keys()) {
        // An outlet whose value is null is reported as well, because `drawn` holds no null entry.
        if (!drawn.contains(outlets->value(name).value<QObject *>()))
            missing << name;
    }
    return missing;
}

// Fewer colours than a label's anti-aliased text alone brings: nothing, or a flat fill, was drawn.
constexpr qsizetype kFewestColoursOfAScene = 16;
}

// The test slots share one launched app and one window, so each slot has to leave the controller
// stack as it found it.
class QmlSmokeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everySceneRendersWithoutWarnings();
    void everyKitRendererAndDialogRendersWithoutWarnings();
    void walkthroughPagesRenderWithoutWarnings();
    void photoPickerRendersWithoutWarnings();
    void qmlColoursComeFromTheColourAssets();

private:
    void expectNoWarnings(const MessageLog &log);
    // The window as a person sees it now matches its reference picture `name`.
    void expectPicture(const QString &name);

    // Members are destroyed in reverse order, so the renderer goes before the launched app it
    // draws. Keep this order of declaration.
    LaunchedApp m_app;
    std::unique_ptr<WindowRenderer> m_renderer;
};

void QmlSmokeTest::initTestCase()
{
    // Map tiles would make the pictures depend on the network; the map draws its background.
    TileSource::shared().setStandardLayer(TileLayer{});
    TileSource::shared().setSatelliteLayer(TileLayer{});
    // The launch comes after both tile layers are replaced, so the app starts with them in place,
    // and before the renderer is made, since that takes its window from the running app's router.
    QVERIFY(m_app.launch());
    m_renderer = std::make_unique<WindowRenderer>(AppContainer::shared().router().window());
    m_renderer->show();
    settle();
}

void QmlSmokeTest::expectNoWarnings(const MessageLog &log)
{
    // The log's lines, categories and types are parallel lists, read by the same index. Warnings
    // and critical messages are collected first, so one failure prints them all. A failing check
    // returns from this helper only: the test is marked as failed, but its caller carries on.
    QStringList warnings;
    for (int i = 0; i < log.lines.size(); ++i) {
        // Whether the tile server is reachable depends on the machine's network, not on QML.
        if (log.categories.at(i) == QLatin1String("tachora.map.tiles"))
            continue;
        if (log.types.at(i) == QtWarningMsg || log.types.at(i) == QtCriticalMsg)
            warnings << log.lines.at(i);
    }
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void QmlSmokeTest::expectPicture(const QString &name)
{
    const QImage picture = m_renderer->grab(0);
    QVERIFY2(!picture.isNull(), qPrintable(name));
    // An empty optional means the picture matches; otherwise it holds the text to print. QVERIFY2
    // may evaluate its message on success too, so value_or supplies an empty string instead of
    // reading an empty optional.
    const std::optional<QString> mismatch = ReferencePicture::mismatch(name, picture);
    QVERIFY2(!mismatch, qPrintable(mismatch.value_or(QString())));
}

void QmlSmokeTest::everySceneRendersWithoutWarnings()
{
    UIViewController *root = AppContainer::shared().router().window()->topMostController();
    const auto scenes = UIStoryboard::registeredScenes();
    // Without this check an empty registry would let the loop run zero times and the test pass.
    QVERIFY(!scenes.isEmpty());
    for (const auto &[storyboard, identifier] : scenes) {
        const QString scene = storyboard + QLatin1Char('/') + identifier;
        // A fresh log for each scene, opened before the controller is created, ties a warning to
        // its scene and includes those raised while the scene is built.
        MessageLog log;
        UIViewController *screen = UIStoryboard(storyboard).instantiateViewController(identifier);
        auto *navigation = new UINavigationController(screen);
        navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
        root->presentViewController(navigation, false);
        settle();
        // A scene with outlets draws them; one without (a walkthrough page) gets its picture in code.
        if (!screen->outlets()->keys().isEmpty()) {
            // Counted apart from the reference comparison, because a blank window would match a
            // reference that is blank as well.
            const qsizetype colours = ReferencePicture::distinctColours(m_renderer->grab(0));
            QVERIFY2(colours >= kFewestColoursOfAScene,
                     qPrintable(scene + QStringLiteral(" draws nothing: %1 colours").arg(colours)));
        }
        expectPicture(storyboard + u'_' + identifier);
        // The walk starts at the window's root item, so it also meets views outside this scene.
        // That does no harm here, since the outlets merely have to be among the drawn views, but
        // the size check below judges those other views too.
        const QStringList missing = outletsNotDrawn(screen, drawnViews(m_renderer->view()->rootObject()));
        QVERIFY2(missing.isEmpty(), qPrintable(scene + QStringLiteral(" never lays out: ") + missing.join(u' ')));
        const QStringList unaware = viewsUnawareOfTheirSize(m_renderer->view()->rootObject());
        QVERIFY2(unaware.isEmpty(), qPrintable(scene + QStringLiteral(" lays out without telling: ") + unaware.join(u' ')));
        root->dismissViewControllerAnimated(false);
        settle();
        expectNoWarnings(log);
    }
}

void QmlSmokeTest::everyKitRendererAndDialogRendersWithoutWarnings()
{
    UIViewController *root = AppContainer::shared().router().window()->topMostController();
    // Declared before the screen is presented and alive until the function ends, because the table
    // and the collection hold on to it while they are shown.
    SampleLists lists;
    MessageLog log;
    root->presentViewController(everyViewKind(&lists), false);
    settle();
    expectPicture(QStringLiteral("kit_every_view"));
    UIViewController *screen = root->presentedViewController();
    // Added after the first picture is taken, so "kit_every_view" does not contain the overlay.
    showLoadingOverlay(screen);
    auto *alert = new UIAlertController(QStringLiteral("Record"), QStringLiteral("Name"), UIAlertController::Style::Alert);
    alert->addTextField([](UITextField *field) { field->setPlaceholder(QStringLiteral("Enter name")); });
    alert->addAction(new UIAlertAction(QStringLiteral("Cancel"), UIAlertAction::Style::Cancel));
    alert->addAction(new UIAlertAction(QStringLiteral("Ok"), UIAlertAction::Style::Default));
    screen->presentViewController(alert, false);
    settle();
    expectPicture(QStringLiteral("kit_alert"));
    alert->dismissViewControllerAnimated(false);
    settle();

    auto *sheet = new UIAlertController(QString(), QString(), UIAlertController::Style::ActionSheet);
    sheet->addAction(new UIAlertAction(QStringLiteral("Delete"), UIAlertAction::Style::Destructive));
    screen->presentViewController(sheet, false);
    settle();
    expectPicture(QStringLiteral("kit_action_sheet"));
    sheet->dismissViewControllerAnimated(false);
    settle();

    // A new QImage has uninitialised pixels; filling it gives the share sheet the same picture on
    // each run.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto *share = new UIActivityViewController(picture, QString());
    screen->presentViewController(share, false);
    settle();
    expectPicture(QStringLiteral("kit_share_sheet"));
    share->userDidChoose(QStringLiteral("Save Image"));  // the save dialog over the sheet
    settle();
    // The dialog shows this machine's folders and proposes the time as the name: no reference.
    QVERIFY(ReferencePicture::distinctColours(m_renderer->grab(0)) >= kFewestColoursOfAScene);
    // Searches the QObject tree by object name, not the tree of visual items that drawnViews
    // walks, as a dialog need not be an item.
    QObject *dialog = m_renderer->view()->rootObject()->findChild<QObject *>(QStringLiteral("saveDialog"));
    QVERIFY(dialog);
    // The dialog is known here just as a QObject, so its method is called by name; invokeMethod
    // returns false if there is no such method.
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject")); // Cancel, which closes the sheet too
    settle();
    // Confirms that cancelling closed the sheet as well, which the next presentation on the same
    // screen depends on.
    QCOMPARE(screen->presentedViewController(), nullptr);

    screen->presentViewController(new PlatformSettingsViewController, false);
    settle();
    expectPicture(QStringLiteral("kit_platform_settings"));
    screen->dismissViewControllerAnimated(false);
    settle();

    // What the page shows depends on the network: no reference.
    screen->presentViewController(new SFSafariViewController(QUrl(QStringLiteral("https://example.com/apps"))), false);
    settle();
    // The image is dropped on purpose: the grab makes the window draw, so that warnings from
    // drawing the page reach the log.
    m_renderer->grab(0);
    // Dismissing from the root takes down the sample screen together with the browser still
    // presented on it.
    root->dismissViewControllerAnimated(false);
    settle();
    expectNoWarnings(log);
}


void QmlSmokeTest::walkthroughPagesRenderWithoutWarnings()
{
    UIViewController *root = AppContainer::shared().router().window()->topMostController();
    MessageLog log;
    WalkthroughViewController *walkthrough = WalkBuilder::make();
    root->presentViewController(walkthrough, false);
    settle();
    // Laid out by the renderer: the pages side by side, each the screen's size.
    const QSizeF screen = walkthrough->view()->frame().size();
    // An empty size would make the next comparison meaningless: page 1 would be expected at 0,0
    // with no size, which a page never laid out could satisfy. With a width of 390, page 1 has to
    // start at x 390.
    QVERIFY(!screen.isEmpty());
    QCOMPARE(walkthrough->controllers.at(1)->view()->frame(), QRectF(QPointF(screen.width(), 0), screen));
    expectPicture(QStringLiteral("walkthrough_page_0"));
    // Triggers the button directly, without a mouse event, so this covers the button's action and
    // not whether a click can reach it. Pages count from zero, so the walkthrough moves from page
    // 0 to page 1.
    walkthrough->nextButton->touchUpInside();
    settle();
    QCOMPARE(walkthrough->currentPage(), 1);
    expectPicture(QStringLiteral("walkthrough_page_1"));
    root->dismissViewControllerAnimated(false);
    settle();
    expectNoWarnings(log);
}

// The photo library's browser on a small folder, its thumbnails decoded; the folder's path is
// fixed, since the picture shows it.
void QmlSmokeTest::photoPickerRendersWithoutWarnings()
{
    // The folder is set up before the picker opens and the fixture lives until the end of the
    // test, so the pictures are there while the browser reads them.
    PictureLibraryFixture library(QDir::temp().filePath(QStringLiteral("tachora-picker-scene")));
    UIViewController *root = AppContainer::shared().router().window()->topMostController();
    MessageLog log;
    root->presentViewController(new UIImagePickerController(UIImagePickerController::SourceType::PhotoLibrary), false);
    settle();
    // A second wait leaves time for the thumbnails to be decoded; a picture grabbed sooner could
    // lack some of them.
    settle();
    expectPicture(QStringLiteral("media_picture_browser"));
    root->dismissViewControllerAnimated(false);
    settle();
    expectNoWarnings(log);
}

// Every colour the QML files draw with is a colour asset, by a name the assets have.
void QmlSmokeTest::qmlColoursComeFromTheColourAssets()
{
    // Matches a complete quoted string, such as "#fff" or "red"; "redo" and "transparent" pass.
    // The raw strings need the `re` delimiter because the patterns themselves contain a
    // parenthesis followed by a quote, which would end a plain raw string.
    static const QRegularExpression literal(QStringLiteral(R"re("(#[0-9a-fA-F]{3,8}|white|black|gr[ae]y|red|green|blue|yellow)")re"));
    // Captures the name when it is written as a literal in the call; a name computed in QML is not
    // checked here.
    static const QRegularExpression asset(QStringLiteral(R"re(Assets\.color\("([^"]*)"\))re"));
    QStringList faults;
    int files = 0;
    for (QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Qt's own QML files share the resource tree and are not bound to the app's colour assets.
        if (path.startsWith(QStringLiteral(":/qt-project.org")))
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        for (auto match = literal.globalMatch(text); match.hasNext();)
            faults << path + QStringLiteral(": literal colour ") + match.next().captured(1);
        for (auto match = asset.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            if (!Bundle::main().hasColor(name))
                faults << path + QStringLiteral(": no colour asset ") + name;
        }
    }
    // Finding no QML file at all would otherwise count as a pass.
    QVERIFY(files > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(QmlSmokeTest)
#include "test_qml_smoke.moc"
