// The command line as a user types it: every refused command line gives one line that names
// the problem (and points at --help) with exit status 2, and writes nothing anywhere.
#include "support/TachoraRun.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Placeholders in the rows: a fresh data directory that does not exist yet, a plain file, and
// a byte that is not valid UTF-8 (passed by the shell, as QProcess passes text).
const QString kData = QStringLiteral("DATA");
const QString kFile = QStringLiteral("FILE");
const QString kBadByte = QStringLiteral("BADBYTE");

// Runs tachora through the shell without a data directory option, HOME at `home`.
TachoraRun runWithHome(const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home); // where the default data directory would go
    // XDG_DATA_HOME takes precedence over HOME for user data, so a value inherited from the
    // session would send default data outside the temporary folder, where everythingIn does not
    // look.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    process.setProcessEnvironment(environment);
    // Copies the arguments one by one, quoted, so that empty ones and those with spaces survive,
    // and swaps BADBYTE for the byte 0xFF, which occurs nowhere in UTF-8. exec then replaces the
    // shell, so the exit status or crash that QProcess sees is the program's own.
    const char *script =
        R"(bad=$(printf '\377'); args=(); for a in "$@"; do args+=("${a//BADBYTE/$bad}"); done; exec "${args[@]}")";
    // The word after the script becomes $0; the binary and its arguments become "$@", which the
    // script runs.
    process.start(QStringLiteral("bash"), QStringList{"-c", QString::fromLatin1(script), "bash", QStringLiteral(TACHORA_BINARY)} + arguments);
    process.waitForFinished(60000);
    // A crash gives -1, which equals neither status expected below. Standard output is trimmed,
    // but standard error is kept as it came because its final newline is checked.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
}

// Lists files and folders at every depth, hidden ones included, relative to `folder`; the +1 drops
// the slash after it. Sorted because QDirIterator promises no order and the result is compared
// with a list.
QStringList everythingIn(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size() + 1);
    found.sort();
    return found;
}
}

// Qt Test runs the private slots as tests, except the one ending in _data, which fills the table
// that refusedCommandLines runs through once per row.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a command line with a fragment of its message, so the wording around the
    // fragment can change without breaking the row. The placeholders are replaced only when the
    // row runs.
    void refusedCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named"); // part of the one line
        const QString longText(1000, u'x');
        // --data-dir must be seen as the next option, not as the source; otherwise DATA would be
        // left over as a stray word and the message would name the wrong problem.
        QTest::newRow("option value taken from the next option")
            << QStringList{"drive", "--gps", "--data-dir", kData} << "option --gps needs a value";
        QTest::newRow("empty data directory") << QStringList{"--data-dir", "", "info"}
                                              << "option --data-dir does not accept \"\"";
        QTest::newRow("empty source") << QStringList{"--data-dir", kData, "drive", "--gps", ""}
                                      << "option --gps does not accept \"\"";
        QTest::newRow("option at the end") << QStringList{"--data-dir", kData, "drive", "--gps"} << "--gps needs a value";
        // Refused even though both values agree.
        QTest::newRow("option given twice") << QStringList{"--data-dir", kData, "drive", "--gps", "demo", "--gps", "demo"}
                                            << "--gps is given twice";
        QTest::newRow("unknown option") << QStringList{"--data-dir", kData, "--colour", "red"} << "unknown option \"--colour\"";
        QTest::newRow("option the command does not take") << QStringList{"--data-dir", kData, "routes", "--gps", "demo"}
                                                          << "routes does not take --gps";
        QTest::newRow("unknown command") << QStringList{"--data-dir", kData, "fly"} << "unknown command \"fly\"";
        QTest::newRow("extra argument to routes") << QStringList{"--data-dir", kData, "routes", "extra"}
                                                  << "unexpected argument \"extra\"";
        QTest::newRow("extra argument to info") << QStringList{"--data-dir", kData, "info", "x"} << "unexpected argument \"x\"";
        // No command comes before the bare word, so it is read as a command name and not as an
        // extra argument, unlike after routes or info.
        QTest::newRow("extra argument to the app") << QStringList{"--data-dir", kData, "--gps", "demo", "x"}
                                                   << "unknown command \"x\"";
        QTest::newRow("row with a space") << QStringList{"--data-dir", kData, "route", " 0"} << "route needs one row number";
        QTest::newRow("no row") << QStringList{"--data-dir", kData, "route"} << "route needs one row number";
        QTest::newRow("two rows") << QStringList{"--data-dir", kData, "route", "0", "1"} << "route needs one row number";
        QTest::newRow("speedup not a number") << QStringList{"--data-dir", kData, "drive", "--gps", "demo", "--speedup", "inf"}
                                              << "--speedup does not accept \"inf\"";
        // The window takes --speedup as the drive does, so its value is checked the same way.
        QTest::newRow("window speedup not a number")
            << QStringList{"--data-dir", kData, "--gps", "demo", "--speedup", "inf"}
            << "--speedup does not accept \"inf\"";
        QTest::newRow("unit") << QStringList{"--data-dir", kData, "drive", "--gps", "demo", "--unit", "knots"}
                              << "--unit does not accept \"knots\"";
        QTest::newRow("tile address without {z}")
            << QStringList{"--data-dir", kData, "info", "--tiles", "https://tile.example.org/{x}/{y}.png"}
            << "option --tiles does not accept";
        QTest::newRow("tile address not http") << QStringList{"--data-dir", kData, "--tiles", "file:///{z}/{x}/{y}.png"}
                                               << "option --tiles does not accept";
        QTest::newRow("sign-in address not http") << QStringList{"--data-dir", kData, "info", "--auth", "127.0.0.1:9099"}
                                                  << "option --auth does not accept";
        QTest::newRow("shots without a folder") << QStringList{"--data-dir", kData, "shots"} << "shots needs --out";
        // FILE is a plain file: this row names it as the folder itself, the next one as the parent
        // of a folder.
        QTest::newRow("data directory is a file") << QStringList{"--data-dir", kFile, "info"} << "is not a folder";
        QTest::newRow("data directory under a file") << QStringList{"--data-dir", kFile + "/data", "info"}
                                                     << "is under the file";
        // The kernel lets nobody create folders in /proc, not even root, so the row holds whoever
        // runs the tests.
        QTest::newRow("data directory where none can be made") << QStringList{"--data-dir", "/proc/tachora/data", "info"}
                                                               << "--data-dir \"/proc/tachora/data\"";
        QTest::newRow("db path empty") << QStringList{"--data-dir", kData, "db", "get", ""} << "db needs a path";
        // With remove, a loosely written root would mean the whole database, so only "/" is taken
        // for it.
        QTest::newRow("db root written with two slashes") << QStringList{"--data-dir", kData, "db", "remove", "//"}
                                                          << "write the root as \"/\"";
        QTest::newRow("db set without a value") << QStringList{"--data-dir", kData, "db", "set", "k1"}
                                                << "db takes get PATH";
        QTest::newRow("moderate with an unknown verb") << QStringList{"--data-dir", kData, "moderate", "ban", "k"}
                                                       << "moderate takes list";
        // The fragment has no closing quote because it matches only the start of the name; the
        // length check in refusedCommandLines proves the cut.
        QTest::newRow("long input is cut") << QStringList{"--data-dir", kData, longText} << "unknown command \"xxx";
        QTest::newRow("route name not UTF-8")
            << QStringList{"--data-dir", kData, "drive", "--gps", "demo", "--record", "Trip " + kBadByte}
            << "the value of --record is not valid UTF-8";
        // Arguments count from 1 after the program name: --data-dir, DATA, db, set, k1, then the
        // value as the sixth.
        QTest::newRow("db value not UTF-8") << QStringList{"--data-dir", kData, "db", "set", "k1", "\"" + kBadByte + "\""}
                                            << "argument 6 is not valid UTF-8";
    }
    void refusedCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("file")));
        // The file only has to exist, for the rows that name FILE and for the last check.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Matching is case sensitive, so --data-dir keeps its name while "FILE/data" becomes the
        // file's path followed by /data. The folder put in for DATA is not created here.
        for (QString &argument : arguments)
            argument.replace(kData, dir.filePath(QStringLiteral("data"))).replace(kFile, file.fileName());

        // HOME is the same temporary folder, so data written to the default place would be found
        // by the last check too.
        const TachoraRun run = runWithHome(arguments, dir.path());
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        // A single newline, at the very end, proves that the message is one line.
        QVERIFY2(err.endsWith(QLatin1String("; see tachora --help\n")) && err.count(u'\n') == 1, qPrintable(err));
        // That is 300 characters and the newline, counted after decoding and not in bytes.
        QVERIFY2(err.size() <= 301, qPrintable(err));
        QVERIFY2(err.startsWith(QLatin1String("tachora: ")) && err.contains(named), qPrintable(err));
        // Only the file made above may be left; a data folder, given or default, would show up
        // here.
        QCOMPARE(everythingIn(dir.path()), QStringList{QStringLiteral("file")});
    }

    void helpPrintsTheUsage()
    {
        QTemporaryDir dir;
        // No data directory is given, so one made before the usage is printed would land under
        // this home and fail the last check.
        const TachoraRun run = runWithHome({"drive", "--help"}, dir.path());
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith("usage: tachora"));
        QVERIFY(everythingIn(dir.path()).isEmpty());
    }

    // A folder that does not exist yet is made; one that exists is used as it is.
    void dataDirectoryIsMadeWhenMissing()
    {
        QTemporaryDir dir;
        // Neither a nor b exists, so the parent folders have to be made as well.
        const QString data = dir.filePath(QStringLiteral("a/b/data"));
        const TachoraRun run = runWithHome({"--data-dir", data, "info"}, dir.path());
        QCOMPARE(run.status, 0);
        QVERIFY(QFileInfo(data).isDir());
        QVERIFY(run.out.contains(data.toUtf8()));
    }
};

// No GUI application is needed, since the program runs as a child process. The moc include below
// is needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
