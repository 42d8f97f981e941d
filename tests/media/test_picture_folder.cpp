/*
 * Tests the folder listing and the model on top of it against real folders on disk, without any
 * window. Each test that needs known contents builds its own PicturesFolder, so changed
 * permissions or a changed folder do not carry over. The listing is compared as a whole, in order.
 * The model is then moved about with open(), goUp() and follow(), and after each step its folder,
 * rows, notice and path problem are compared, including what must stay as it was after a failure.
 */
#include "platform/media/picker/PictureFolderListing.h"
#include "platform/media/picker/PictureFolderModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {
// A folder as a user's pictures folder looks: sub-folders, pictures of mixed case and numbers,
// and what is not a picture or is hidden.
struct PicturesFolder
{
    PicturesFolder()
    {
        // mkpath() creates missing parents, so "only folders/inner" gives two levels. Six of the
        // top folders are visible and .cache is not; with the four visible pictures below, that
        // makes the 10 rows expected further down.
        for (const char *folder : {"b", "A", "10", "2", "empty", "only folders/inner", ".cache"})
            QDir(path()).mkpath(QString::fromUtf8(folder));
        // The picture names differ in case and in the length of their numbers to test the sorting.
        // .hidden.jpg has a picture's suffix and must still be left out.
        for (const char *file : {"img10.jpg", "img2.PNG", "Img1.jpeg", "raw.JPG", "notes.txt", "README", ".hidden.jpg"})
            touch(QString::fromUtf8(file));
    }

    QString path() const { return dir.path(); }
    QString at(const QString &name) const { return QDir(path()).filePath(name); }
    void touch(const QString &name) const
    {
        // The files stay empty, so the listing has to recognise pictures by name and not by
        // content.
        QFile file(at(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The folder and everything in it are deleted when this goes out of scope.
    QTemporaryDir dir;
};

QStringList names(const QList<PictureFolderEntry> &entries)
{
    QStringList names;
    // A slash after folder names lets one list of texts check kind, name and order together.
    for (const PictureFolderEntry &entry : entries)
        names << (entry.isFolder ? entry.name + u'/' : entry.name);
    return names;
}

bool runsAsRoot()
{
    // Root may read a folder whatever its permissions say, so the permission case cannot be
    // produced for it.
    return ::geteuid() == 0;
}
}

// What the photo picker lists of a folder and how it walks folders: folders first, only
// pictures, in reading order; unreadable folders and paths that lead nowhere are said in words
// and change nothing.
class TestPictureFolder : public QObject
{
    Q_OBJECT

private slots:
    void listsFoldersFirstThenPicturesInReadingOrder()
    {
        PicturesFolder folder;
        const std::optional<QList<PictureFolderEntry>> entries = PictureFolderListing::list(folder.path());
        // No value means that the folder could not be read; an empty folder is a valid result with
        // an empty list.
        QVERIFY(entries);
        // Numbers sort by value, so 2 comes before 10 and img2 before img10. Case is ignored, so A
        // precedes b and Img1 precedes img2.
        QCOMPARE(names(*entries), QStringList({"2/", "10/", "A/", "b/", "empty/", "only folders/", "Img1.jpeg", "img2.PNG",
                                               "img10.jpg", "raw.JPG"}));
        QCOMPARE(entries->constLast().path, folder.at("raw.JPG"));
    }

    void foldersThatCannotBeListed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "nowhere";
        QTest::newRow("a file") << "img2.PNG";
        QTest::newRow("no permission") << "A";
    }

    void foldersThatCannotBeListed()
    {
        QFETCH(QString, name);
        PicturesFolder folder;
        if (name == QLatin1String("A")) {
            if (runsAsRoot())
                QSKIP("root reads every folder");
            // With the write permission alone, the owner can neither list the folder nor enter it.
            QFile::setPermissions(folder.at(name), QFile::WriteOwner);
        }
        QVERIFY(!PictureFolderListing::list(folder.at(name)));
        // The temporary folder can be deleted at the end only if this sub-folder is readable
        // again.
        QFile::setPermissions(folder.at(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void walksDownAndUp()
    {
        PicturesFolder folder;
        PictureFolderModel model(folder.path());
        // The tester watches the model through all the folder changes below and reports any breach
        // of the item model rules.
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 10);
        QCOMPARE(model.notice(), QString());
        QVERIFY(model.canGoUp());
        // The spy starts after construction, so it counts the three moves below: into "empty",
        // back up, and into "only folders".
        QSignalSpy changes(&model, &PictureFolderModel::folderChanged);

        QVERIFY(model.open(folder.at("empty")));
        QCOMPARE(model.folder(), folder.at("empty"));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.notice(), "No pictures in this folder");

        model.goUp();
        QCOMPARE(model.folder(), folder.path());
        // Rows count from 0 over 2, 10, A, b, empty. Going up lands on the folder just left, while
        // opening a folder lands on row 0.
        QCOMPARE(model.landingRow(), 4); // on "empty", come up from
        QVERIFY(model.open(folder.at("only folders")));
        QCOMPARE(model.landingRow(), 0);
        QCOMPARE(names(model.entries()), QStringList({"inner/"}));
        // The notice is about pictures, so it appears even though the folder has a row to show.
        QCOMPARE(model.notice(), "No pictures in this folder");
        QCOMPARE(changes.count(), 3);

        PictureFolderModel top(QStringLiteral("/"));
        QVERIFY(!top.canGoUp());
        // Going up from the root changes nothing.
        top.goUp();
        QCOMPARE(top.folder(), "/");
    }

    void aFolderThatCannotBeReadSaysSo()
    {
        PicturesFolder folder;
        // A model that starts on an unreadable folder has nothing to fall back on, so it is empty
        // and says so in its notice. An open() that fails later keeps the old folder and rows and
        // reports through pathProblem() instead.
        PictureFolderModel missing(folder.at("nowhere"));
        QCOMPARE(missing.rowCount(), 0);
        QCOMPARE(missing.notice(), "This folder cannot be read.");

        PictureFolderModel model(folder.path());
        QVERIFY(!model.open(folder.at("nowhere")));
        QCOMPARE(model.pathProblem(), "This folder cannot be read: " + QDir::toNativeSeparators(folder.at("nowhere")));
        QCOMPARE(model.folder(), folder.path());
        QCOMPARE(model.rowCount(), 10);
    }

    // A typed or pasted path: what it opens or hands back, and what the user is told.
    void followsTypedPaths_data()
    {
        QTest::addColumn<QString>("typed");         // %1 stands for the pictures folder
        QTest::addColumn<QString>("folderAfter");   // relative to the pictures folder
        QTest::addColumn<QString>("picked");        // relative to the pictures folder; empty: none
        QTest::addColumn<QString>("problemStart");

        QTest::newRow("absolute folder") << "%1/b" << "b" << "" << "";
        // Blanks around the text are dropped, and a relative name counts from the folder shown,
        // not from the working directory.
        QTest::newRow("from the folder shown") << "  A  " << "A" << "" << "";
        QTest::newRow("a folder's address") << "file://%1/10" << "10" << "" << "";
        QTest::newRow("upwards") << "A/../2" << "2" << "" << "";
        QTest::newRow("a picture") << "%1/img2.PNG" << "" << "img2.PNG" << "";
        QTest::newRow("a picture's address") << "file://%1/raw.JPG" << "" << "raw.JPG" << "";
        QTest::newRow("nothing there") << "%1/nowhere" << "" << "" << "There is no folder or file at ";
        QTest::newRow("nothing there, relative") << "typo" << "" << "" << "There is no folder or file at ";
    }

    void followsTypedPaths()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folderAfter);
        QFETCH(QString, picked);
        QFETCH(QString, problemStart);
        PicturesFolder folder;
        PictureFolderModel model(folder.path());
        // The temporary path differs from run to run, so it replaces the placeholder only now. A
        // value comes back when the path names a picture; a folder is opened instead and gives
        // none.
        const std::optional<QString> file = model.follow(typed.replace(QStringLiteral("%1"), folder.path()));
        // A missing file becomes an empty text here, to match rows that pick nothing. The empty
        // case is kept apart because joining an empty name would give the folder itself.
        QCOMPARE(file.value_or(QString()), picked.isEmpty() ? QString() : folder.at(picked));
        // Rows without a folderAfter expect the starting folder, and cleanPath() removes any slash
        // the join may leave at its end.
        QCOMPARE(model.folder(), QDir::cleanPath(folder.at(folderAfter)));
        QCOMPARE(model.pathProblem().left(problemStart.size()), problemStart);
        // An empty prefix matches any text, so this line is what catches a problem reported where
        // none was expected.
        QCOMPARE(model.pathProblem().isEmpty(), problemStart.isEmpty());
    }

    void homeFolderIsReachedWithATilde()
    {
        // Starting in the temporary folder makes the move to the home folder visible.
        PictureFolderModel model(QDir::tempPath());
        QVERIFY(!model.follow(QStringLiteral("~")));
        QCOMPARE(model.folder(), QDir::homePath());
    }

    // The problem stays until the next path leads somewhere.
    void aPathThatLeadsSomewhereClearsTheProblem()
    {
        PicturesFolder folder;
        PictureFolderModel model(folder.path());
        QSignalSpy problems(&model, &PictureFolderModel::pathProblemChanged);
        model.follow(QStringLiteral("typo"));
        QVERIFY(!model.pathProblem().isEmpty());
        model.follow(QStringLiteral("b"));
        QCOMPARE(model.pathProblem(), QString());
        // One signal for the problem appearing and one for it being cleared.
        QCOMPARE(problems.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPictureFolder)
#include "test_picture_folder.moc"
