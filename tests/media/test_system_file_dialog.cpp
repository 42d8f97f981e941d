/*
 * Puts described desktops to SystemFileDialog::isOffered() and compares its yes or no with the
 * expected answer, so the result does not depend on the machine running the test.
 */
#include "platform/media/picker/SystemFileDialog.h"

#include <QTest>

// Whether the desktop's own file dialog is there to use, decided as Qt picks its platform theme.
class TestSystemFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void offeredWhereTheChosenThemeBringsDialogs_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("sandboxed");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("offered");

        // Several rows share this list, so that one other input decides between them.
        const QStringList gtk{QStringLiteral("gtk3")};
        QTest::newRow("no desktop (Xvfb)") << "xcb" << "" << "" << false << QStringList() << false;
        QTest::newRow("GNOME with the GTK theme") << "xcb" << "" << "GNOME" << false << gtk << true;
        QTest::newRow("GNOME without it") << "wayland" << "" << "GNOME" << false << QStringList() << false;
        // The desktop can be a list separated by colons. The first name brings no theme here, and
        // GNOME further along still leads to the GTK one.
        QTest::newRow("a desktop's own name first") << "xcb" << "" << "ubuntu:GNOME" << false << gtk << true;
        QTest::newRow("KDE with its theme") << "xcb" << "" << "KDE" << false << QStringList{"kde"} << true;
        // A theme that is installed but belongs to another desktop does not count.
        QTest::newRow("KDE with Qt's own") << "xcb" << "" << "KDE" << false << gtk << false;
        QTest::newRow("theme asked for") << "xcb" << "gtk3" << "" << false << gtk << true;
        // The requested theme goes before the desktop's: GNOME with gtk3 installed would offer
        // dialogs, but qt6ct is asked for and brings none.
        QTest::newRow("theme without dialogs asked for") << "xcb" << "qt6ct" << "GNOME" << false
                                                       << QStringList{"qt6ct", "gtk3"} << false;
        // In a sandbox the portal is enough, without any desktop name.
        QTest::newRow("sandbox with the portal") << "wayland" << "" << "" << true << QStringList{"xdgdesktopportal"} << true;
        // Apart from the platform, this is the GNOME row that is offered above.
        QTest::newRow("offscreen") << "offscreen" << "" << "GNOME" << false << gtk << false;
    }

    void offeredWhereTheChosenThemeBringsDialogs()
    {
        QFETCH(QString, platform);
        QFETCH(QString, requested);
        QFETCH(QString, desktop);
        QFETCH(bool, sandboxed);
        QFETCH(QStringList, installed);
        QFETCH(bool, offered);
        // The values fill the argument by position, so their order has to follow its fields.
        QCOMPARE(SystemFileDialog::isOffered({platform, requested, desktop, sandboxed, installed}), offered);
    }
};

QTEST_GUILESS_MAIN(TestSystemFileDialog)
#include "test_system_file_dialog.moc"
