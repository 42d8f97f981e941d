/*
 * Runs the menu, settings and delete-account commands and checks their status, their JSON output
 * and, for a bad unit, the error text. Runs given the same directory work on the same
 * installation, so what one command stores is there for the next.
 */
#include "support/TachoraRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class MenuCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void menuPrintsTheRowsAndTheVersion();
    void settingsTapsTheSegment_data();
    void settingsTapsTheSegment();
    void deleteAccountRemovesTheRecordedRoutes();

private:
    TachoraRun tachora(const QStringList &arguments) { return runTachora(m_dir.path(), arguments); }

    QTemporaryDir m_dir;
};

void MenuCommandTest::menuPrintsTheRowsAndTheVersion()
{
    const TachoraRun run = tachora({"menu"});
    QCOMPARE(run.status, 0);
    // Output that is not a JSON object gives an empty one here, so the comparisons below fail on
    // it.
    const QJsonObject shown = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(shown.value("titles").toArray(),
             QJsonArray({"Settings", "Feedback", "Share App", "Other Applications", "Delete Account"}));
    QCOMPARE(shown.value("version").toString(), QStringLiteral("Version 0.1.0"));
}

void MenuCommandTest::settingsTapsTheSegment_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("caption");
    // This row comes first so that the next one really switches back from a stored mph.
    QTest::newRow("mph") << QStringList{"mph"} << 0 << "mph";
    QTest::newRow("back to km/h") << QStringList{"km/h"} << 0 << "km/h";
    // In the failing rows the caption is not looked at; status 2 and the error text are what
    // counts.
    QTest::newRow("unknown unit") << QStringList{"knots"} << 2 << "";
    QTest::newRow("no unit") << QStringList{} << 2 << "";
}

void MenuCommandTest::settingsTapsTheSegment()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, caption);
    const TachoraRun run = tachora(QStringList{"settings"} + arguments);
    QCOMPARE(run.status, status);
    if (status == 0)
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("unit").toString(), caption);
    else
        QVERIFY(run.err.contains("km/h or mph"));
}

// In an installation of its own, whose first launch is the drive.
void MenuCommandTest::deleteAccountRemovesTheRecordedRoutes()
{
    QTemporaryDir dir;
    // Hides the member function of the same name, so every call below works in the local directory
    // and not in `m_dir`.
    const auto tachora = [&dir](const QStringList &arguments) { return runTachora(dir.path(), arguments); };
    QCOMPARE(tachora({"drive", "--gps", "demo", "--record", "Commute", "--speedup", "0"}).status, 0);
    const TachoraRun before = tachora({"routes"});
    QCOMPARE(before.status, 0);
    // Exactly one route beforehand, so the empty list at the end can only come from the deletion.
    QCOMPARE(QJsonDocument::fromJson(before.out).array().size(), 1);

    const TachoraRun run = tachora({"delete-account"});
    QCOMPARE(run.status, 0);
    const QJsonObject shown = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(shown.value("deleted").toBool(), true);
    QCOMPARE(shown.value("message").toString(), QStringLiteral("Your recorded routes were deleted."));

    const TachoraRun after = tachora({"routes"});
    QCOMPARE(after.status, 0);
    // Compared as text, because output that failed to parse would also read as an empty array.
    QCOMPARE(after.out, QByteArray("[]"));
}

QTEST_MAIN(MenuCommandTest)
#include "test_menu_command.moc"
