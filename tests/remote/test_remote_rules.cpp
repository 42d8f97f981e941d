#include "RemoteClient.h"
#include "RemotePeers.h"
#include "database/DatabaseFixture.h"
#include "platform/database/remote/ModeratorCredential.h"
#include "support/MessageLog.h"

#include <QDateTime>
#include <QTemporaryFile>
#include <QTest>

namespace {
const QString kSecret = QStringLiteral("rules-test-secret-0123456789");
const QString kOwnKey = QStringLiteral("-OwnInstallKey012345");   // 20 characters, as the app makes them
const QString kOtherKey = QStringLiteral("-OtherInstallKey6789");

QVariantMap photo(const QString &approve)
{
    return {{QStringLiteral("time"), QStringLiteral("16.12.2026 10:00")}, {QStringLiteral("approve"), approve},
            {QStringLiteral("message"), QStringLiteral("Bridge at dusk")}, {QStringLiteral("URL"), QStringLiteral("https://example.invalid/p.jpg")}};
}

std::optional<DatabaseError> write(const DatabaseReference &ref, const QVariant &value)
{
    WriteOutcome outcome;
    ref.setValue(value, outcome.completion());
    if (!outcome.wait())
        qFatal("no answer for %s", qPrintable(ref.path().toString()));
    return outcome.error;
}

// True when reading `ref` is refused, false when a value comes.
bool readRefused(const DatabaseReference &ref)
{
    std::optional<bool> refused;
    ref.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &) { refused = false; },
                           [&](const DatabaseError &error) { refused = error.kind == DatabaseError::Kind::Refused; });
    if (!runMainQueueUntil([&] { return refused.has_value(); }, 15000))
        qFatal("no answer for %s", qPrintable(ref.path().toString()));
    return *refused;
}

std::optional<DatabaseError> signIn(RemoteClient &client, const QString &credential)
{
    WriteOutcome outcome;
    client.backend->authenticate(credential, outcome.completion());
    if (!outcome.wait())
        qFatal("no answer to the credential");
    return outcome.error;
}

bool isRefusal(const std::optional<DatabaseError> &error)
{
    return error && error->kind == DatabaseError::Kind::Refused;
}
}

// The shipped rules (resources/config/database.rules.json), enforced by firebase-server over the
// wire: what an installation may read and write, and what only the moderator may do.
class RemoteRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SKIP_WITHOUT_DATABASE_PEER();
        m_server = std::make_unique<DatabaseServerPeer>();
        QVERIFY(m_server->start(QStringLiteral(TACHORA_RULES_FILE), kSecret));
        m_app = std::make_unique<RemoteClient>(m_server->url());
    }
    void cleanup()
    {
        m_app.reset();
        m_server.reset();
    }

    void anInstallationReachesOnlyItsOwnKey()
    {
        MessageLog quiet;
        const DatabaseReference root = m_app->root();
        const DatabaseReference ownRoute = root.child(kOwnKey + QStringLiteral("/RecordList/1718352000-Trip/k1"));
        QCOMPARE(write(ownRoute, QVariantMap{{QStringLiteral("Order"), 1}}), std::nullopt);
        QVERIFY(!readRefused(root.child(kOwnKey)));

        QVERIFY(readRefused(root));
        QVERIFY(readRefused(root.child(QStringLiteral("abc/RecordList"))));
        QVERIFY(isRefusal(write(root.child(QStringLiteral("abc/RecordList/r/k")), 1)));
        QVERIFY(isRefusal(write(root, QVariantMap{{kOwnKey, 1}})));
        // Deleting the account removes the whole node.
        QCOMPARE(write(root.child(kOwnKey), QVariant()), std::nullopt);
    }

    // A route's summary sits beside its points, under the same rules; the swipe delete takes
    // both in one update, which the server applies or refuses as a whole.
    void routeSummariesSitBesideTheRoutes()
    {
        MessageLog quiet;
        const DatabaseReference root = m_app->root();
        const QString key = QStringLiteral("1718352000-Trip");
        const QVariantMap summary{{QStringLiteral("Points"), 2}, {QStringLiteral("Distance"), 20.5}};
        QCOMPARE(write(root.child(kOwnKey + QStringLiteral("/RecordList/") + key + QStringLiteral("/k1")), 1), std::nullopt);
        QCOMPARE(write(root.child(kOwnKey + QStringLiteral("/RouteSummaries/") + key), summary), std::nullopt);
        QVERIFY(!readRefused(root.child(kOwnKey + QStringLiteral("/RouteSummaries"))));
        QVERIFY(isRefusal(write(root.child(QStringLiteral("abc/RouteSummaries/") + key), summary)));
        QVERIFY(readRefused(root.child(QStringLiteral("abc/RouteSummaries"))));

        WriteOutcome removal;
        root.child(kOwnKey).updateChildValues({{QStringLiteral("RecordList/") + key, QVariant()},
                                               {QStringLiteral("RouteSummaries/") + key, QVariant()}},
                                              removal.completion());
        QVERIFY(removal.wait());
        QCOMPARE(removal.error, std::nullopt);
        std::optional<QVariant> left;
        root.child(kOwnKey).observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &node) { left = node.value(); });
        QVERIFY(runMainQueueUntil([&] { return left.has_value(); }, 15000));
        QVERIFY(left->isNull());
    }

    void photoRecordsAreCreatedWholeAndUnapproved()
    {
        MessageLog quiet;
        const DatabaseReference live = m_app->root().child(QStringLiteral("Live"));
        QVERIFY(!readRefused(live));
        QCOMPARE(write(live.childByAutoId(), photo(QStringLiteral("0"))), std::nullopt);
        QVERIFY(isRefusal(write(live.childByAutoId(), photo(QStringLiteral("1")))));
        QVariantMap partial = photo(QStringLiteral("0"));
        partial.remove(QStringLiteral("URL"));
        QVERIFY(isRefusal(write(live.childByAutoId(), partial)));
        QVariantMap extra = photo(QStringLiteral("0"));
        extra.insert(QStringLiteral("owner"), kOwnKey);
        QVERIFY(isRefusal(write(live.childByAutoId(), extra)));
    }

    void onlyTheModeratorChangesOrDeletesRecords()
    {
        MessageLog quiet;
        RemoteClient other(m_server->url());
        const DatabaseReference record = other.root().child(QStringLiteral("Live")).childByAutoId();
        QCOMPARE(write(record, photo(QStringLiteral("0"))), std::nullopt);

        const DatabaseReference seenByApp = m_app->root().child(QStringLiteral("Live")).child(record.key());
        QVERIFY(isRefusal(write(seenByApp.child(QStringLiteral("approve")), QStringLiteral("1"))));
        QVERIFY(isRefusal(write(seenByApp.child(QStringLiteral("message")), QStringLiteral("spam"))));
        QVERIFY(isRefusal(write(seenByApp, photo(QStringLiteral("0")))));
        QVERIFY(isRefusal(write(seenByApp, QVariant())));

        // A token signed with another secret is no moderator.
        RemoteClient impostor(m_server->url());
        QVERIFY(signIn(impostor, ModeratorCredential::token("not-the-secret", QDateTime::currentSecsSinceEpoch())));
        QVERIFY(isRefusal(write(impostor.root().child(QStringLiteral("Live")).child(record.key()).child(QStringLiteral("approve")),
                                QStringLiteral("1"))));

        RemoteClient moderator(m_server->url());
        QCOMPARE(signIn(moderator, ModeratorCredential::token(kSecret.toUtf8(), QDateTime::currentSecsSinceEpoch())), std::nullopt);
        const DatabaseReference moderated = moderator.root().child(QStringLiteral("Live")).child(record.key());
        QCOMPARE(write(moderated.child(QStringLiteral("approve")), QStringLiteral("1")), std::nullopt);
        QCOMPARE(DatabaseFixture::read(moderated.child(QStringLiteral("approve"))), QVariant(QStringLiteral("1")));
        QCOMPARE(write(moderated, QVariant()), std::nullopt);
    }

    void theModeratorSecretComesFromTheEnvironmentOrAFile()
    {
        QString error;
        qunsetenv("TACHORA_MODERATOR_SECRET");
        qunsetenv("TACHORA_MODERATOR_SECRET_FILE");
        QVERIFY(!ModeratorCredential::secretFromEnvironment(&error));
        QVERIFY(error.contains(QLatin1String("TACHORA_MODERATOR_SECRET")));

        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(kSecret.toUtf8() + "\n");
        file.flush();
        qputenv("TACHORA_MODERATOR_SECRET_FILE", file.fileName().toUtf8());
        QCOMPARE(ModeratorCredential::secretFromEnvironment(&error), kSecret.toUtf8());
        qputenv("TACHORA_MODERATOR_SECRET", "from-the-variable");
        QCOMPARE(ModeratorCredential::secretFromEnvironment(&error), QByteArray("from-the-variable"));
        qunsetenv("TACHORA_MODERATOR_SECRET");
        qunsetenv("TACHORA_MODERATOR_SECRET_FILE");
    }

private:
    std::unique_ptr<DatabaseServerPeer> m_server;
    std::unique_ptr<RemoteClient> m_app;
};

QTEST_GUILESS_MAIN(RemoteRulesTest)
#include "test_remote_rules.moc"
