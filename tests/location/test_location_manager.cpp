/*
 * Exercises CLLocationManager together with the shared LocationService and PlatformPermissions:
 * which managers get fixes, how permission is asked for and changed, and what happens when a
 * manager goes away. Fixes enter in two ways. deliver() hands one to the service, and its effect
 * is checked on the very next line; a ReplaySource needs the main queue to run, which
 * runMainQueueUntil() does. Service and permissions are shared state, so each test creates its
 * LocationTestEnvironment before touching them, and tests that set no status count on that
 * environment letting fixes through.
 */
#include "LocationTestSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/fixes/FixReader.h"
#include "platform/location/sources/ReplaySource.h"

#include <QTest>
#include <memory>

namespace {
// Each second lies 0.0001 degree further east, so fixAt(3) is at longitude 11.0003 and time
// 12:00:03. `second` must stay within 0 to 59 for the time to be valid. A negative course means
// there is none.
CLLocation fixAt(int second, double course = 90)
{
    return CLLocation({48.0, 11.0 + second * 1e-4}, 5, course, 10, QDateTime(QDate(2024, 3, 15), QTime(12, 0, second), Qt::UTC));
}

// Fixes one a second, read one at a time as a recording is.
class SecondsReader : public FixReader
{
public:
    explicit SecondsReader(int count) : m_count(count) {}
    std::optional<CLLocation> next() override
    {
        // The count of fixes doubles as the read position. With m_count 2, the calls give
        // fixAt(0), fixAt(1) and from then on nothing.
        if (m_counts.fixes == m_count)
            return std::nullopt;
        return fixAt(m_counts.fixes++);
    }
    const FixReadCounts &counts() const override { return m_counts; }
    QString error() const override { return {}; }

private:
    int m_count;
    FixReadCounts m_counts;
};

std::unique_ptr<ReplaySource> replayOf(int count)
{
    return std::make_unique<ReplaySource>(QStringLiteral("test"), std::make_unique<SecondsReader>(count), 0);
}
}

class LocationManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void fixesReachOnlyAuthorisedUpdatingManagers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("receives");
        QTest::newRow("not determined") << int(kCLAuthorizationStatusNotDetermined) << false;
        QTest::newRow("restricted") << int(kCLAuthorizationStatusRestricted) << false;
        QTest::newRow("denied") << int(kCLAuthorizationStatusDenied) << false;
        QTest::newRow("always") << int(kCLAuthorizationStatusAuthorizedAlways) << true;
        QTest::newRow("when in use") << int(kCLAuthorizationStatusAuthorizedWhenInUse) << true;
    }
    void fixesReachOnlyAuthorisedUpdatingManagers()
    {
        QFETCH(int, status);
        QFETCH(bool, receives);
        LocationTestEnvironment environment;
        environment.setLocationStatus(status);
        QCOMPARE(CLLocationManager::authorizationStatus(), status);
        // Both managers live under the same permission and differ only in having been started. The
        // delegates are declared first so that they are destroyed after the managers that point to
        // them.
        RecordingDelegate updatingDelegate, idleDelegate;
        CLLocationManager updating, idle;
        updating.setDelegate(&updatingDelegate);
        idle.setDelegate(&idleDelegate);
        updating.startUpdatingLocation();

        LocationService::shared().deliver(fixAt(0));
        QCOMPARE(updatingDelegate.fixes.size(), receives ? 1 : 0);
        // A refused manager must not keep the fix as its location either, even though its delegate
        // hears nothing.
        QCOMPARE(updating.location().has_value(), receives);
        QCOMPARE(idleDelegate.fixes.size(), 0);
        QVERIFY(!idle.location());
    }

    // After stopping, no more fixes; the last one stays the manager's location.
    void stoppingKeepsTheLastLocation()
    {
        LocationTestEnvironment environment;
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        manager.startUpdatingLocation();
        LocationService::shared().deliver(fixAt(0));
        LocationService::shared().deliver(fixAt(1));
        manager.stopUpdatingLocation();
        LocationService::shared().deliver(fixAt(2));
        QCOMPARE(delegate.fixes.size(), 2);
        // The manager still holds the fix of second 1; the one of second 2 came after the stop and
        // must not replace it.
        QCOMPARE(manager.location()->timestamp(), fixAt(1).timestamp());
    }

    // The manager is never started, so the request alone brings the first fix, and is used up by
    // it: the second goes unheard.
    void requestLocationDeliversOneFix()
    {
        LocationTestEnvironment environment;
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        manager.requestLocation();
        LocationService::shared().deliver(fixAt(0));
        LocationService::shared().deliver(fixAt(1));
        QCOMPARE(delegate.fixes.size(), 1);
    }

    void requestLocationFailsWhenRefused()
    {
        LocationTestEnvironment environment;
        environment.setLocationStatus(kCLAuthorizationStatusDenied);
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        manager.requestLocation();
        // No fix is delivered here. The refusal is waited for on the main queue, so it may arrive
        // after requestLocation() has returned.
        QVERIFY(runMainQueueUntil([&] { return !delegate.errors.isEmpty(); }));
        QCOMPARE(delegate.errors, QList<CLError>{kCLErrorDenied});
    }

    // The request goes to the platform prompt with what is asked; the answer reaches every
    // manager's delegate and lets a waiting source start.
    void authorisationRequestsGoThroughThePrompt_data()
    {
        QTest::addColumn<bool>("always");
        QTest::addColumn<QString>("detail");
        QTest::newRow("when in use") << false << QStringLiteral("whenInUse");
        QTest::newRow("always") << true << QStringLiteral("always");
    }
    void authorisationRequestsGoThroughThePrompt()
    {
        QFETCH(bool, always);
        QFETCH(QString, detail);
        LocationTestEnvironment environment;
        environment.setLocationStatus(kCLAuthorizationStatusNotDetermined);
        QStringList asked;
        PlatformPermissions::shared().setPrompter(
            [&asked](PermissionKind kind, const QString &what, PlatformPermissions::Answer answer) {
                QCOMPARE(kind, PermissionKind::Location);
                asked << what;
                // The answer is queued rather than given inside the call, as a person would reply
                // later. It is captured by value because the parameter is gone by the time the
                // block runs.
                DispatchQueue::main().async([answer] { answer(kCLAuthorizationStatusAuthorizedWhenInUse); });
            });
        RecordingDelegate delegate, otherDelegate;
        CLLocationManager manager, other;
        manager.setDelegate(&delegate);
        other.setDelegate(&otherDelegate);
        // Source and manager are set going while the permission is still undetermined, so the
        // three fixes awaited below can come only once the answer has released the source.
        LocationService::shared().setSource(replayOf(3));
        manager.startUpdatingLocation();
        always ? manager.requestAlwaysAuthorization() : manager.requestWhenInUseAuthorization();

        QVERIFY(runMainQueueUntil([&] { return delegate.fixes.size() == 3; }));
        QCOMPARE(asked, QStringList{detail});
        QCOMPARE(delegate.authorizationChanges, 1);
        // This manager neither asked nor started, yet it hears of the change as well.
        QCOMPARE(otherDelegate.authorizationChanges, 1);
        // The prompter grants "when in use" in both rows, so the status follows the answer given
        // and not the one asked for.
        QCOMPARE(CLLocationManager::authorizationStatus(), int(kCLAuthorizationStatusAuthorizedWhenInUse));

        // Already answered: no prompt and no change to report.
        manager.requestWhenInUseAuthorization();
        // A negated wait: the condition must stay false for the whole limit, so this line takes
        // its full time when the test passes.
        QVERIFY(!runMainQueueUntil([&] { return delegate.authorizationChanges > 1; }, 100));
        QCOMPARE(asked.size(), 1);
    }

    // Location allowed later, on the platform's settings page rather than through a request:
    // every manager hears of it at once and the waiting source starts; taken back, it stops.
    void anAnswerChangedElsewhereReachesTheManagersAtOnce()
    {
        LocationTestEnvironment environment;
        environment.setLocationStatus(kCLAuthorizationStatusDenied);
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        LocationService::shared().setSource(replayOf(2));
        manager.startUpdatingLocation();
        // The source is set and the manager started, but while permission is denied nothing may
        // come out.
        QVERIFY(!runMainQueueUntil([&] { return !delegate.fixes.isEmpty(); }, 100));

        PlatformPermissions::shared().setStatus(PermissionKind::Location, kCLAuthorizationStatusAuthorizedWhenInUse);
        // Checked without running the main queue, so setStatus() has to notify the delegates
        // before it returns.
        QCOMPARE(delegate.authorizationChanges, 1);
        QVERIFY(runMainQueueUntil([&] { return delegate.fixes.size() == 2; }));

        PlatformPermissions::shared().setStatus(PermissionKind::Location, kCLAuthorizationStatusDenied);
        QCOMPARE(delegate.authorizationChanges, 2);
        // Handed straight to the service, past the source, so this shows that the managers
        // themselves no longer pass fixes on.
        LocationService::shared().deliver(fixAt(5));
        QCOMPARE(delegate.fixes.size(), 2);
    }

    // Course 90 arrives before headings are switched on and gives none; 180 gives one; -1 is no
    // course and must not be reported as a heading. That leaves the single value 180.
    void headingFollowsTheCourseWhileOn()
    {
        LocationTestEnvironment environment;
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        manager.startUpdatingLocation();
        LocationService::shared().deliver(fixAt(0, 90));
        manager.startUpdatingHeading();
        LocationService::shared().deliver(fixAt(1, 180));
        LocationService::shared().deliver(fixAt(2, -1)); // standing still: no course
        QCOMPARE(delegate.headings, QList<double>{180});
    }

    // A delegate may tear its manager down while handling a fix.
    void delegateMayDeleteItsManager()
    {
        LocationTestEnvironment environment;
        RecordingDelegate delegate, laterDelegate;
        // A plain pointer, because the delegate deletes this manager during the callback and
        // nothing else may delete it again.
        auto *manager = new CLLocationManager;
        CLLocationManager later;
        manager->setDelegate(&delegate);
        later.setDelegate(&laterDelegate);
        // Headings are on too, so that the same fix would have a heading to report after the
        // location callback. With the manager deleted in between, that step must not happen.
        manager->startUpdatingHeading();
        manager->startUpdatingLocation();
        later.startUpdatingLocation();
        delegate.onFix = [&](const CLLocation &) { delete manager; };
        LocationService::shared().deliver(fixAt(0));
        QCOMPARE(delegate.headings.size(), 0);
        // The second manager started after the first; it still gets the fix although the first
        // vanished while the service was handing it round.
        QCOMPARE(laterDelegate.fixes.size(), 1);
    }
};

QTEST_GUILESS_MAIN(LocationManagerTest)
#include "test_location_manager.moc"
