#include "RemotePeers.h"
#include "app/AppDelegate.h"
#include "app/cli/MapScreenDriver.h"
#include "gallery/PhotoCollectionViewCell.h"
#include "gallery/PhotoViewViewController.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/StoredNames.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "speedometer/MapViewController.h"
#include "support/TestDataDirectory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

namespace {
const QString kSecret = QStringLiteral("gallery-test-secret-0123456789");
const QString kDescription = QStringLiteral("Harbour lights, Kadıköy");
const QSize kPictureSize(64, 48);
const QColor kPictureColour(200, 40, 30);
constexpr int kProcessTimeoutMs = 120000;

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the app binary as another installation (or the moderator) would, with this process's
// event loop turning meanwhile: installation B lives on it and must see the server's pushes.
Run runTachora(const QString &dataDir, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    runMainQueueUntil([&] { return process.state() == QProcess::NotRunning; }, kProcessTimeoutMs);
    Run run{process.state() == QProcess::NotRunning ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
    if (run.exitCode != 0)
        qInfo("tachora %s: %s", qPrintable(arguments.join(' ')), run.err.constData());
    return run;
}

QProcessEnvironment withoutModeratorSecret()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TACHORA_MODERATOR_SECRET"));
    environment.remove(QStringLiteral("TACHORA_MODERATOR_SECRET_FILE"));
    return environment;
}

QProcessEnvironment withModeratorSecret(const QString &secret)
{
    QProcessEnvironment environment = withoutModeratorSecret();
    environment.insert(QStringLiteral("TACHORA_MODERATOR_SECRET"), secret);
    return environment;
}

// The pending photo records as `tachora moderate list` prints them.
QJsonArray pendingRecords(const QString &dataDir, const QStringList &hosted)
{
    const Run list = runTachora(dataDir, hosted + QStringList{QStringLiteral("moderate"), QStringLiteral("list")},
                                withModeratorSecret(kSecret));
    return list.exitCode == 0 ? QJsonDocument::fromJson(list.out).array() : QJsonArray();
}

// The "Live" node as installation B's own database client holds it now.
QVariantMap liveSeenByThisInstallation()
{
    std::optional<QVariant> value;
    Database::database()->reference().child(DatabaseNames::Gallery).observeSingleEvent(
        DataEventType::Value, [&](const DataSnapshot &snapshot) { value = snapshot.value(); });
    runMainQueueUntil([&] { return value.has_value(); }, 15000);
    return value.value_or(QVariant()).toMap();
}


bool looksLikeThePicture(const QImage &picture)
{
    if (picture.size() != kPictureSize)
        return false;
    const QColor centre = picture.pixelColor(kPictureSize.width() / 2, kPictureSize.height() / 2);
    // JPEG at quality 50 moves a flat colour by a few steps only.
    return qAbs(centre.red() - kPictureColour.red()) < 12 && qAbs(centre.green() - kPictureColour.green()) < 12
           && qAbs(centre.blue() - kPictureColour.blue()) < 12;
}
}

// The gallery shared by two installations over the wire, against firebase-server with the
// shipped rules and the file store emulator. Installation A (the app binary) submits a photo,
// the moderator approves it with `tachora moderate approve` and its token, and installation B,
// launched in this process, has had its gallery open since before the approval: the photo
// appears there without reopening, its picture downloaded from the file store and decoded.
class RemoteGalleryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_AUTH_PEERS();
        if (const QString reason = FileStorePeer::missing(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QVERIFY(m_auth.start());
        // Without a secret the server reads the emulator's unsigned tokens, and the moderator's
        // without checking its signature (test_remote_rules checks that with a secret).
        QVERIFY(m_server.start(QStringLiteral(TACHORA_RULES_FILE)));
        QVERIFY(m_store.start());
        openGalleryOfInstallationB();
        submitThePhotoToApprove();
    }

    void moderationWithoutTheModeratorsSecretIsRefused()
    {
        const Run approve = runTachora(m_moderator.path(), hosted() + QStringList{QStringLiteral("moderate"),
                                                            QStringLiteral("approve"), m_pendingKey}, withoutModeratorSecret());
        QCOMPARE(approve.exitCode, 1);
        QVERIFY2(approve.err.contains("TACHORA_MODERATOR_SECRET"), approve.err.constData());
        QCOMPARE(pendingRecords(m_moderator.path(), hosted()).size(), 1);
        QVERIFY(m_gallery);
        QVERIFY(m_gallery->liveValue.isEmpty());
    }

    void anApprovedPhotoAppearsInTheOpenGallery()
    {
        const Run approve = runTachora(m_moderator.path(), hosted() + QStringList{QStringLiteral("moderate"),
                                                            QStringLiteral("approve"), m_pendingKey}, withModeratorSecret(kSecret));
        QCOMPARE(approve.exitCode, 0);

        QVERIFY(runMainQueueUntil([&] { return m_gallery && m_gallery->liveValue.size() == 1; }, 30000));
        QCOMPARE(m_navigation->topViewController(), m_gallery.data());
        QCOMPARE(m_gallery->liveValue.first().message, kDescription);
        QVERIFY(m_gallery->liveValue.first().URL.startsWith(m_storeAddressPrefix));

        auto *card = qobject_cast<PhotoCollectionViewCell *>(m_gallery->collectionView->cellAt(0));
        QVERIFY(card);
        QVERIFY(runMainQueueUntil([&] { return card->photoImageView->hasPicture(); }, 30000));
        QVERIFY(looksLikeThePicture(card->photoImageView->picture()));
        QCOMPARE(card->examDesc->text(), kDescription);
    }

    // A spammer copies the approved photo's address (with a token of its own) into a pending
    // record; rejecting the spam removes that record and leaves the photo in the file store.
    void rejectingSpamKeepsThePictureItCopied()
    {
        QVERIFY(m_gallery && m_gallery->liveValue.size() == 1);
        const QString victim = m_gallery->liveValue.first().URL;
        QUrl copied(victim);
        copied.setQuery(QStringLiteral("alt=media&token=forged"));
        const QVariantMap spam{
            {"time", "01.01.2024 10:00"}, {"approve", "0"}, {"message", "Spam"}, {"URL", copied.toString()}};
        const DatabaseReference record =
            Database::database()->reference().child(DatabaseNames::Gallery).childByAutoId();
        std::optional<std::optional<DatabaseError>> written;
        record.setValue(spam, [&](std::optional<DatabaseError> error) { written = error; });
        QVERIFY(runMainQueueUntil([&] { return written.has_value(); }, 15000));
        QVERIFY(!written->has_value());

        const Run reject = runTachora(m_moderator.path(),
                                      hosted() + QStringList{QStringLiteral("--storage"), m_store.url(),
                                       QStringLiteral("moderate"), QStringLiteral("reject"), record.key()},
                                      withModeratorSecret(kSecret));
        QCOMPARE(reject.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(reject.out).object().value(QStringLiteral("picture")).toString(),
                 QStringLiteral("kept"));
        QVERIFY(pendingRecords(m_moderator.path(), hosted()).isEmpty());
        QVERIFY(!RemotePeers::fetch(QUrl(victim)).isEmpty());
        QCOMPARE(m_gallery->liveValue.size(), 1);
    }

    void aRejectedPhotoLeavesTheDatabaseAndTheFileStore()
    {
        const QJsonObject record = submitPhotoFromInstallationA(QStringLiteral("Spam"));
        QVERIFY(!record.isEmpty());
        const QUrl picture(record.value(QStringLiteral("URL")).toString());
        QVERIFY(!RemotePeers::fetch(picture).isEmpty());

        const Run reject = runTachora(m_moderator.path(),
                                      hosted() + QStringList{QStringLiteral("--storage"), m_store.url(),
                                       QStringLiteral("moderate"), QStringLiteral("reject"), record.value(QStringLiteral("key")).toString()},
                                      withModeratorSecret(kSecret));
        QCOMPARE(reject.exitCode, 0);
        QVERIFY(pendingRecords(m_moderator.path(), hosted()).isEmpty());
        QVERIFY(RemotePeers::fetch(picture).isEmpty());
        QCOMPARE(m_gallery->liveValue.size(), 1);
    }

private:
    void openGalleryOfInstallationB()
    {
        PlatformPermissions::shared().setStatus(PermissionKind::Location, 4);
        PlatformPermissions::shared().setStatus(PermissionKind::Tracking, 2);
        m_installationB = std::make_unique<AppDelegate>(AppDelegate::Overrides{m_server.url(), m_store.url(), m_auth.url()});
        QVERIFY2(m_installationB->didFinishLaunchingWithOptions(std::nullopt), qPrintable(m_installationB->launchError()));
        MapViewController *map = MapScreenDriver::waitForMapScreen();
        QVERIFY(map);
        m_navigation = map->navigationController();
        map->photoButton->touchUpInside();
        QVERIFY(runMainQueueUntil([&] {
            m_gallery = qobject_cast<PhotoViewViewController *>(m_navigation->topViewController());
            return m_gallery && !loadingOverlay(m_gallery); // the server's first delivery of "Live" is shown
        }, 30000));
        QVERIFY(m_gallery->liveValue.isEmpty());
    }

    // Installation A submits a photo through its screens; the record as the moderator lists it.
    QJsonObject submitPhotoFromInstallationA(const QString &description)
    {
        QImage picture(kPictureSize, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        const QString file = m_installationA.filePath(QStringLiteral("picture.png"));
        if (!picture.save(file))
            return {};
        const Run submit = runTachora(m_installationA.path(),
                                      hosted() + QStringList{QStringLiteral("--storage"), m_store.url(),
                                       QStringLiteral("submit-photo"), QStringLiteral("--description"), description,
                                       QStringLiteral("--image"), file},
                                      withoutModeratorSecret());
        if (submit.exitCode != 0)
            return {};
        for (const QJsonValue record : pendingRecords(m_moderator.path(), hosted())) {
            if (record.toObject().value(QStringLiteral("message")).toString() == description)
                return record.toObject();
        }
        return {};
    }

    void submitThePhotoToApprove()
    {
        const QJsonObject record = submitPhotoFromInstallationA(kDescription);
        QVERIFY(!record.isEmpty());
        m_storeAddressPrefix = QStringLiteral("http://127.0.0.1:%1/v0/b/").arg(QUrl(m_store.url()).port());
        QVERIFY(record.value(QStringLiteral("URL")).toString().startsWith(m_storeAddressPrefix));
        m_pendingKey = record.value(QStringLiteral("key")).toString();

        // B's client has the pending record, and its gallery does not show it.
        QVERIFY(runMainQueueUntil([&] { return liveSeenByThisInstallation().contains(m_pendingKey); }, 15000));
        QVERIFY(m_gallery && m_gallery->liveValue.isEmpty());
    }

    // The options of an installation that signs in to the server.
    QStringList hosted() const
    {
        return {QStringLiteral("--database"), m_server.url(), QStringLiteral("--auth"), m_auth.url()};
    }

    AuthEmulatorPeer m_auth;
    DatabaseServerPeer m_server;
    FileStorePeer m_store;
    TestDataDirectory m_installationBData;
    QTemporaryDir m_installationA;
    QTemporaryDir m_moderator;
    std::unique_ptr<AppDelegate> m_installationB;
    UINavigationController *m_navigation = nullptr;
    QPointer<PhotoViewViewController> m_gallery;
    QString m_pendingKey;
    QString m_storeAddressPrefix;
};

QTEST_MAIN(RemoteGalleryTest)
#include "test_remote_gallery.moc"
