// The data directory is the user's: no command changes what it was not asked to, two apps never
// share one, and a store that cannot be read or written is an error, never an empty archive.
#include "support/SmallFilesystem.h"
#include "support/TachoraRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The stored form of one route. Its outer key, "1718352000-Trip", is what the routes command is
// later expected to list.
const QString kRoute = QStringLiteral(R"({"1718352000-Trip": {"p": {"Order": 1, "Speed": "30", )"
                                      R"("Time": "14.06.2024 08:00", "XY": "29.0,41.0", "UnitLabel": "km/h"}}})");

// Takes a finished run instead of a directory, so output gathered from a QProcess can be read the
// same way. Output that is not JSON, or lacks the field, gives an empty string, so a test must
// check for emptiness before it compares two keys.
QString installKeyOf(const TachoraRun &info)
{
    return QJsonDocument::fromJson(info.out).object().value("installKey").toString();
}

// An installation whose archive holds the route "1718352000-Trip".
void installWithOneRoute(const QString &dataDir)
{
    // The archive lies below the install key, so the key has to be known before the path for "db
    // set" can be built.
    const QString key = installKeyOf(runTachora(dataDir, {"info"}));
    QVERIFY(!key.isEmpty());
    QCOMPARE(runTachora(dataDir, {"db", "set", key + "/RecordList", kRoute}).status, 0);
}

// Every file below `folder` with its contents.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    // Hidden entries and folders are listed too, so a stray dot file or a new empty folder also
    // counts as a change.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Cutting off the folder's own path leaves the leading slash: a lock file directly inside
        // it gets the key "/tachora.lock". A folder cannot be opened for reading, so it is entered
        // with a marker in place of contents.
        contents.insert(file.fileName().mid(folder.size()),
                        file.open(QIODevice::ReadOnly) ? file.readAll() : "(folder)");
    }
    return contents;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // write() returns -1 on failure, so this also catches a refused write. Empty contents pass as
    // 0 == 0 and leave a file of zero length.
    QCOMPARE(file.write(contents), contents.size());
}

// How the refused instance has to name the holder of the lock, which is this test process itself.
QString pid()
{
    return QStringLiteral("process %1").arg(QCoreApplication::applicationPid());
}
}

// Each test brings a data directory of its own into one particular state, runs the app's binary on
// it, and judges by exit status, output and the files left behind.
class DataDirectoryGuardTest : public QObject
{
    Q_OBJECT

private slots:
    // Pictures of the screens record a drive and delete the account: on a data directory of their own.
    void shotsLeaveTheDataDirectoryAsItWas()
    {
        QTemporaryDir data;
        installWithOneRoute(data.path());
        // Taken after the installation, so what that wrote belongs to the expected state.
        const QMap<QString, QByteArray> before = contentsOf(data.path());
        QTemporaryDir pictures;

        const TachoraRun shots = runTachora(data.path(), {"shots", "--out", pictures.path()}, 240000);
        QCOMPARE(shots.status, 0);
        // The two pictures prove that the run got as far as these screens. Without them an
        // untouched directory would say nothing.
        QVERIFY(QFile::exists(pictures.filePath(QStringLiteral("delete-account-outcome.png"))));
        QVERIFY(QFile::exists(pictures.filePath(QStringLiteral("route-detail.png"))));
        // Compared before the routes command runs on the same directory, so a difference can only
        // come from the shots.
        QCOMPARE(contentsOf(data.path()), before);
        QCOMPARE(QJsonDocument::fromJson(runTachora(data.path(), {"routes"}).out).array(),
                 QJsonArray({"1718352000-Trip"}));
    }

    void secondInstanceOnTheDataDirectoryStops_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        // Both rows end with status 1 and differ in the message: a command tells how long it
        // waited for the lock, the window does not have to.
        QTest::newRow("window") << QStringList{} << "the app already runs with the data directory";
        QTest::newRow("command, after waiting") << QStringList{"info"} << "waited 10 s for it to end";
    }
    void secondInstanceOnTheDataDirectoryStops()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QTemporaryDir data;
        // QLockFile writes the holder's process id into the file, so the holder can be identified
        // from outside.
        QLockFile running(data.filePath(QStringLiteral("tachora.lock")));
        QVERIFY(running.tryLock());

        const TachoraRun second = runTachora(data.path(), arguments);
        QCOMPARE(second.status, 1);
        const QString err = QString::fromUtf8(second.err);
        QVERIFY2(err.contains(said) && err.contains(data.path()) && err.contains(pid()), qPrintable(err));
        // The lock file made by the test is all there may be: a refused instance must not have
        // created defaults or a database before it looked at the lock.
        QCOMPARE(contentsOf(data.path()).keys(), QStringList{QStringLiteral("/tachora.lock")});
    }

    // Started at once on a fresh data directory, they take turns: one install key, and a
    // command waiting for the other instance goes on once that one ends.
    void instancesStartedTogetherShareOneInstallKey()
    {
        QTemporaryDir data;
        auto holder = std::make_unique<QLockFile>(data.filePath(QStringLiteral("tachora.lock")));
        QVERIFY(holder->tryLock());
        // Destroying the QLockFile unlocks it. The timer fires only while an event loop runs, here
        // the one inside QTRY_VERIFY_WITH_TIMEOUT; blocking in waitForFinished() instead would
        // hold the timer back and keep the lock taken.
        QTimer::singleShot(1500, [&holder] { holder.reset(); });
        QProcess first;
        QProcess second;
        for (QProcess *process : {&first, &second})
            process->start(QStringLiteral(TACHORA_BINARY), {"--data-dir", data.path(), "info"});
        QTRY_VERIFY_WITH_TIMEOUT(first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning,
                                 60000);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        // installKeyOf looks at the output alone, so status and error text are just filled in.
        const QString firstKey = installKeyOf({0, first.readAllStandardOutput(), {}});
        QVERIFY(!firstKey.isEmpty());
        QCOMPARE(installKeyOf({0, second.readAllStandardOutput(), {}}), firstKey);
    }

    // The temporary file of the defaults' durable replace is in the way: no save can succeed.
    void unsavedChangeFailsTheCommand_data()
    {
        // With `installed` the key is already stored and the unit is the change that fails.
        // Without it the key itself is the first thing that cannot be saved.
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("the unit") << true << QStringList{"settings", "mph"}
                                  << "a change to the user defaults was not saved";
        QTest::newRow("a first drive, whose key could not be kept")
            << false << QStringList{"drive", "--gps", "demo", "--speedup", "0", "--record", "Trip"}
            << "the install key cannot be stored, so nothing is recorded";
    }
    void unsavedChangeFailsTheCommand()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QTemporaryDir data;
        if (installed)
            QCOMPARE(runTachora(data.path(), {"info"}).status, 0);
        // A folder of that name cannot be opened as a file, not even by root, whom missing write
        // permission would not stop.
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("defaults.json.new")));

        const TachoraRun run = runTachora(data.path(), arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(said.toUtf8()) && run.err.contains("defaults.json.new"), run.err.constData());
        // rmdir() succeeds only on an existing, empty folder, so it also shows that the failed run
        // left the obstacle alone.
        QVERIFY(QDir(data.path()).rmdir(QStringLiteral("defaults.json.new")));
        // The failed drive must not have left a route behind.
        QCOMPARE(runTachora(data.path(), {"routes"}).out, QByteArray("[]"));
    }

    void unreadableDatabaseIsAnError_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QStringList>("arguments");
        // SQLite itself takes a file of zero length for a new database, so the empty file is the
        // case that could pass for an empty archive. The other file has no SQLite header.
        for (const auto &[name, contents] : {std::pair{"empty", QByteArray()}, {"garbage", QByteArray(4096, 'x')}}) {
            QTest::addRow("%s, info", name) << contents << QStringList{"info"};
            QTest::addRow("%s, routes", name) << contents << QStringList{"routes"};
        }
    }
    void unreadableDatabaseIsAnError()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QStringList, arguments);
        QTemporaryDir data;
        const QString file = data.filePath(QStringLiteral("database.sqlite"));
        // No command has run here yet, so the damaged file is all the directory holds.
        writeFile(file, damaged);

        const TachoraRun run = runTachora(data.path(), arguments);
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        // Only the last line is judged, so messages before it do not matter. Without trimmed() the
        // final newline would make the last piece empty.
        const QByteArray said = run.err.trimmed().split('\n').last();
        QVERIFY2(said.startsWith("tachora: Cannot open the database file \"" + file.toUtf8() + '"'), run.err.constData());
        // The damaged file has to stay byte for byte, neither repaired nor replaced.
        QCOMPARE(contentsOf(data.path()).value(QStringLiteral("/database.sqlite")), damaged);
    }

    // On a full disk even a reading command cannot take the lock: it says why.
    void fullDiskIsNamedAsTheReason()
    {
        SmallFilesystem disk;
        if (!disk.mounted)
            QSKIP("this machine does not allow mounting a small tmpfs");
        const QString data = disk.dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        // The installation is made while there is room, so the failures below are not those of a
        // first start.
        QCOMPARE(runTachora(data, {"info"}).status, 0);
        disk.fill();
        for (const QStringList &arguments : {QStringList{"routes"}, QStringList{"db", "get", "/"}}) {
            const TachoraRun run = runTachora(data, arguments);
            QCOMPARE(run.status, 1);
            // This is the system's own text for ENOSPC, so the cause has been passed through.
            QVERIFY2(run.err.contains("No space left on device"), run.err.constData());
        }
    }

    // A deleted database is not a first start: the folder remembers it held one.
    void lostDatabaseIsAnError()
    {
        QTemporaryDir data;
        installWithOneRoute(data.path());
        const QString file = data.filePath(QStringLiteral("database.sqlite"));
        QVERIFY(QFile::remove(file));
        for (const QStringList &arguments : {QStringList{"routes"}, QStringList{"db", "get", "/"}}) {
            const TachoraRun run = runTachora(data.path(), arguments);
            QCOMPARE(run.status, 1);
            QVERIFY(run.out.isEmpty());
            const QByteArray said = run.err.trimmed().split('\n').last();
            QVERIFY2(said.startsWith("tachora: Cannot open the database file \"" + file.toUtf8() + "\": it is missing"),
                     run.err.constData());
            // Checked within the loop: if the first command created a new database, the second
            // would find an empty archive instead of a missing one.
            QVERIFY(!QFileInfo::exists(file));
        }
        // Removing the note, as the message says, starts over with an empty archive.
        QVERIFY(QFile::remove(file + QStringLiteral(".held")));
        QCOMPARE(runTachora(data.path(), {"routes"}).out, QByteArray("[]"));
    }

    // An empty name is a name: the route key ends with the hyphen.
    void emptyRecordingNameIsAName()
    {
        QTemporaryDir data;
        QCOMPARE(runTachora(data.path(), {"drive", "--gps", "demo", "--speedup", "0", "--record", ""}).status, 0);
        const QJsonArray routes = QJsonDocument::fromJson(runTachora(data.path(), {"routes"}).out).array();
        QCOMPARE(routes.size(), 1);
        // The key is a number, a hyphen and the name, as in "1718352000-Trip"; with an empty name
        // the hyphen comes last.
        QVERIFY2(routes.first().toString().endsWith(u'-'), qPrintable(routes.first().toString()));
    }
};

QTEST_GUILESS_MAIN(DataDirectoryGuardTest)
#include "test_data_directory_guard.moc"
