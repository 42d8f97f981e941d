/*
 * Runs the shipped access rules on a real database server and checks which reads and writes it
 * accepts from different identities. Before each test a new server is started, and an anonymous
 * owner signs up, signs in and claims its install key under Owners; the tests then act through
 * that client or open further ones. The helpers turn the asynchronous calls into plain return
 * values by running the main queue until the answer comes, and they abort the run when none does.
 * Signing in has to come before the claim, and the claim before any write to the node.
 */
#include "RemoteClient.h"
#include "RemotePeers.h"
#include "database/DatabaseFixture.h"
#include "platform/auth/AnonymousAccountClient.h"
#include "platform/database/remote/ModeratorCredential.h"
#include "support/MessageLog.h"

#include <QDateTime>
#include <QTemporaryFile>
#include <QTest>

namespace {
// Signs the moderator's tokens in these tests. The shared server is not told it; one test starts a
// server of its own that is.
const QString kSecret = QStringLiteral("rules-test-secret-0123456789");
const QString kOwnKey = QStringLiteral("-OwnInstallKey012345");   // 20 characters, as the app makes them
const QString kOtherKey = QStringLiteral("-OtherInstallKey6789");

// A complete photo record. The approve field is left to the caller because the rules judge a new
// record by it: "0" is accepted and "1" refused.
QVariantMap photo(const QString &approve)
{
    return {{QStringLiteral("time"), QStringLiteral("16.12.2026 10:00")}, {QStringLiteral("approve"), approve},
            {QStringLiteral("message"), QStringLiteral("Bridge at dusk")}, {QStringLiteral("URL"), QStringLiteral("https://example.invalid/p.jpg")}};
}

// Writes and waits for the server's verdict; an empty result means the write was accepted. A null
// value deletes what is at `ref`.
std::optional<DatabaseError> write(const DatabaseReference &ref, const QVariant &value)
{
    WriteOutcome outcome;
    // The outcome lives on this stack frame, so the function must not return before the answer is
    // in. That is why a timeout ends the process instead of returning an error.
    ref.setValue(value, outcome.completion());
    if (!outcome.wait())
        qFatal("no answer for %s", qPrintable(ref.path().toString()));
    return outcome.error;
}

// True when reading `ref` is refused, false when a value comes.
bool readRefused(const DatabaseReference &ref)
{
    // Stays empty until one of the two callbacks has run, which tells "no answer yet" apart from
    // both results. The callbacks hold it by reference, so here too a timeout has to abort.
    std::optional<bool> refused;
    ref.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &) { refused = false; },
                           [&](const DatabaseError &error) { refused = error.kind == DatabaseError::Kind::Refused; });
    if (!runMainQueueUntil([&] { return refused.has_value(); }, 15000))
        qFatal("no answer for %s", qPrintable(ref.path().toString()));
    return *refused;
}

// Presents a credential on the client's connection and returns the server's error, if there is
// one. The kind of the error is left to the caller to judge.
std::optional<DatabaseError> signIn(RemoteClient &client, const QString &credential)
{
    WriteOutcome outcome;
    client.backend->authenticate(credential, outcome.completion());
    if (!outcome.wait())
        qFatal("no answer to the credential");
    return outcome.error;
}

// False for a success and also for an error of another kind, so a lost connection cannot pass for
// a rule that denied the write.
bool isRefusal(const std::optional<DatabaseError> &error)
{
    return error && error->kind == DatabaseError::Kind::Refused;
}

// An anonymous identity of the authentication emulator, signed up afresh.
AnonymousAccount signUp(const QString &authUrl)
{
    QString error;
    AnonymousAccountClient client(*AuthServiceAddress::parse(authUrl, &error), QStringLiteral("test-api-key"));
    std::optional<AccountOutcome> outcome;
    client.signUp([&](AccountOutcome answer) { outcome = answer; });
    // The wait ends with an answer of either sort, so the account is checked as well: a failed
    // sign-up must not reach the tests as an empty identity.
    if (!runMainQueueUntil([&] { return outcome.has_value(); }, 30000) || !outcome->account)
        qFatal("the emulator signed nobody up");
    return *outcome->account;
}

// The entry that ties an install key to its owner: its value is the uid of the identity that
// claimed the key.
DatabaseReference ownerOf(const RemoteClient &client, const QString &installKey)
{
    return client.root().child(QStringLiteral("Owners")).child(installKey);
}

const QString kRoute = QStringLiteral("1718352000-Trip");

// Who makes the attempt: a connection that never signed in, or a signed-in identity that owns a
// different key.
enum class Attacker { NoToken, OtherIdentity };
// What is attempted on the victim's data. Crossed with the two identities above, the twelve values
// give 24 test rows.
enum class Attack {
    ReadNode, ReadRoutes, ReadSummaries, ReadOwner, WriteRecord, WriteSummary, DeleteRoutes, DeleteSummaries,
    DeleteNode, ClaimOwnedKey, GiveUpOthersKey, OverwriteOwnerMap
};
}

// Lets the enums travel through the test data columns. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Attacker)
Q_DECLARE_METATYPE(Attack)

// The shipped rules (resources/config/database.rules.json), enforced by firebase-server over the
// wire: what an installation's signed-in owner may read and write, what nobody else may, and
// what only the moderator may do. The server runs without a secret, so it reads the emulator's
// unsigned ID tokens (and the moderator's) without checking signatures.
class RemoteRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The authentication emulator is started once and serves the whole class, while the
        // database server is replaced for each test.
        SKIP_WITHOUT_AUTH_PEERS();
        QVERIFY(m_auth.start());
    }
    // Qt Test runs this before each test function and also before each data row, so no row sees
    // records or claims left by another.
    void init()
    {
        m_server = std::make_unique<DatabaseServerPeer>();
        QVERIFY(m_server->start(QStringLiteral(TACHORA_RULES_FILE)));
        m_owner = signUp(m_auth.url());
        m_app = std::make_unique<RemoteClient>(m_server->url());
        QCOMPARE(signIn(*m_app, m_owner.idToken), std::nullopt);
        // The claim stores the owner's uid under its key. The tests below rely on it: without a
        // claim the rules refuse writes to the node even from this client.
        QCOMPARE(write(ownerOf(*m_app, kOwnKey), m_owner.uid), std::nullopt);
    }
    void cleanup()
    {
        // The client goes first, so that it is not left connected to a server that has stopped.
        m_app.reset();
        m_server.reset();
    }

    void theOwnerReachesItsOwnNodeOnly()
    {
        MessageLog quiet;
        const DatabaseReference root = m_app->root();
        const DatabaseReference own = root.child(kOwnKey);
        const QVariantMap summary{{QStringLiteral("Points"), 2}, {QStringLiteral("Distance"), 20.5}};
        // The path reaches several levels down in one write; the parents RecordList and the route
        // come into being with the record.
        QCOMPARE(write(own.child(QStringLiteral("RecordList/") + kRoute + QStringLiteral("/k1")), QVariantMap{{QStringLiteral("Order"), 1}}),
                 std::nullopt);
        QCOMPARE(write(own.child(QStringLiteral("RouteSummaries/") + kRoute), summary), std::nullopt);
        QVERIFY(!readRefused(own));
        QVERIFY(!readRefused(ownerOf(*m_app, kOwnKey)));
        // Claiming its own key again changes nothing and is no refusal (every connection does).
        QCOMPARE(write(ownerOf(*m_app, kOwnKey), m_owner.uid), std::nullopt);

        // Owning one key opens that node and its Owners entry, but neither the root nor the whole
        // owner map, which would show the keys of others.
        QVERIFY(readRefused(root));
        QVERIFY(readRefused(root.child(QStringLiteral("Owners"))));
        // The map names just the client's own key, yet a write at the root would replace the whole
        // database, so it must be refused.
        QVERIFY(isRefusal(write(root, QVariantMap{{kOwnKey, 1}})));
        // A key nobody claimed is nobody's node, its own claimer's included until the claim.
        QVERIFY(isRefusal(write(root.child(kOtherKey + QStringLiteral("/RecordList/r/k")), 1)));

        // The swipe delete takes a route and its summary in one update, applied as a whole.
        WriteOutcome removal;
        // Null values in an update delete. Both paths are relative to the node, so one request
        // covers the route and its summary.
        own.updateChildValues({{QStringLiteral("RecordList/") + kRoute, QVariant()}, {QStringLiteral("RouteSummaries/") + kRoute, QVariant()}},
                              removal.completion());
        QVERIFY(removal.wait());
        QCOMPARE(removal.error, std::nullopt);
        // The node held just these two branches. With both gone its emptied parents vanish too,
        // and the whole node reads as null.
        QVERIFY(DatabaseFixture::read(own).isNull());
        // Deleting the account removes the node, then gives up the key.
        QCOMPARE(write(own, QVariant()), std::nullopt);
        // The order matters: once the key is given up the client has no right to the node, as the
        // refused write below shows, and could no longer delete what was left there.
        QCOMPARE(write(ownerOf(*m_app, kOwnKey), QVariant()), std::nullopt);
        QVERIFY(isRefusal(write(own.child(QStringLiteral("RecordList/r/k")), 1)));
    }

    void attacksOnAnotherInstallationAreDenied_data()
    {
        QTest::addColumn<Attacker>("attacker");
        QTest::addColumn<Attack>("attack");
        const QList<std::pair<const char *, Attack>> attacks = {
            {"read its node", Attack::ReadNode},
            {"read its routes", Attack::ReadRoutes},
            {"read its route summaries", Attack::ReadSummaries},
            {"read its owner", Attack::ReadOwner},
            {"write a record into its route", Attack::WriteRecord},
            {"overwrite a route summary", Attack::WriteSummary},
            {"delete its routes", Attack::DeleteRoutes},
            {"delete its route summaries", Attack::DeleteSummaries},
            {"delete its node", Attack::DeleteNode},
            {"claim its key", Attack::ClaimOwnedKey},
            {"give up its key", Attack::GiveUpOthersKey},
            {"overwrite the owner map", Attack::OverwriteOwnerMap},
        };
        // Each attempt gets two rows, for example "no token: read its node" and "another identity:
        // read its node".
        for (const auto &[name, attack] : attacks) {
            QTest::addRow("no token: %s", name) << Attacker::NoToken << attack;
            QTest::addRow("another identity: %s", name) << Attacker::OtherIdentity << attack;
        }
    }

    // The attacker knows the installation's key; the other identity is a genuine anonymous one
    // that owns a key of its own.
    void attacksOnAnotherInstallationAreDenied()
    {
        QFETCH(Attacker, attacker);
        QFETCH(Attack, attack);
        MessageLog quiet;
        const DatabaseReference own = m_app->root().child(kOwnKey);
        const QVariantMap record{{QStringLiteral("Order"), 1}};
        // The owner stores a route and a summary first, so that the reads and deletes below aim at
        // data that exists.
        QCOMPARE(write(own.child(QStringLiteral("RecordList/") + kRoute + QStringLiteral("/k1")), record), std::nullopt);
        QCOMPARE(write(own.child(QStringLiteral("RouteSummaries/") + kRoute), QVariantMap{{QStringLiteral("Points"), 1}}), std::nullopt);
        // Kept for the comparison at the end: a refusal is not enough, the data must also be
        // unchanged.
        const QVariant before = DatabaseFixture::read(own);

        // A second connection with a sign-in state of its own; nothing of the owner's credential
        // carries over to it.
        RemoteClient intruder(m_server->url());
        // Without a token there is no uid, but claiming a key needs some value to write. A null
        // would turn the claim into a deletion.
        QString intruderUid = QStringLiteral("nobody");
        if (attacker == Attacker::OtherIdentity) {
            const AnonymousAccount other = signUp(m_auth.url());
            intruderUid = other.uid;
            QCOMPARE(signIn(intruder, other.idToken), std::nullopt);
            // The other identity first claims a key for itself. This shows that it is properly
            // signed in and that the refusal below comes from whose node it is.
            QCOMPARE(write(ownerOf(intruder, kOtherKey), other.uid), std::nullopt);
        }
        const DatabaseReference target = intruder.root().child(kOwnKey);
        const DatabaseReference routes = target.child(QStringLiteral("RecordList"));
        const DatabaseReference summaries = target.child(QStringLiteral("RouteSummaries"));
        switch (attack) {
        case Attack::ReadNode: QVERIFY(readRefused(target)); break;
        case Attack::ReadRoutes: QVERIFY(readRefused(routes)); break;
        case Attack::ReadSummaries: QVERIFY(readRefused(summaries)); break;
        case Attack::ReadOwner: QVERIFY(readRefused(ownerOf(intruder, kOwnKey))); break;
        // Adds k2 beside the existing k1, so this is a creation and not an overwrite.
        case Attack::WriteRecord: QVERIFY(isRefusal(write(routes.child(kRoute + QStringLiteral("/k2")), record))); break;
        case Attack::WriteSummary: QVERIFY(isRefusal(write(summaries.child(kRoute), QVariantMap{{QStringLiteral("Points"), 9}}))); break;
        case Attack::DeleteRoutes: QVERIFY(isRefusal(write(routes, QVariant()))); break;
        case Attack::DeleteSummaries: QVERIFY(isRefusal(write(summaries, QVariant()))); break;
        case Attack::DeleteNode: QVERIFY(isRefusal(write(target, QVariant()))); break;
        // Writes the intruder's own uid, the same form of claim that succeeds on a free key. Here
        // it must fail because the key has an owner.
        case Attack::ClaimOwnedKey: QVERIFY(isRefusal(write(ownerOf(intruder, kOwnKey), intruderUid))); break;
        case Attack::GiveUpOthersKey: QVERIFY(isRefusal(write(ownerOf(intruder, kOwnKey), QVariant()))); break;
        case Attack::OverwriteOwnerMap:
            // One entry written at the map itself would replace the claims of all installations,
            // not just this one.
            QVERIFY(isRefusal(write(intruder.root().child(QStringLiteral("Owners")), QVariantMap{{kOwnKey, intruderUid}})));
            break;
        }
        // Read through the owner's client, which also shows that the owner still has access after
        // the attempt.
        QCOMPARE(DatabaseFixture::read(own), before);
        // The claim must still carry the owner's uid; otherwise a refused takeover could have
        // changed the entry all the same.
        QCOMPARE(DatabaseFixture::read(ownerOf(*m_app, kOwnKey)), QVariant(m_owner.uid));
    }

    void photoRecordsAreCreatedWholeUnapprovedAndSignedIn()
    {
        MessageLog quiet;
        const DatabaseReference live = m_app->root().child(QStringLiteral("Live"));
        QVERIFY(!readRefused(live));
        // The accepted case comes first. The refused records below each differ from it in one
        // point, so the refusal can be put down to that point.
        QCOMPARE(write(live.childByAutoId(), photo(QStringLiteral("0"))), std::nullopt);
        // A record cannot be created already approved.
        QVERIFY(isRefusal(write(live.childByAutoId(), photo(QStringLiteral("1")))));
        QVariantMap partial = photo(QStringLiteral("0"));
        // A record that lacks one of its four fields is refused as a whole.
        partial.remove(QStringLiteral("URL"));
        QVERIFY(isRefusal(write(live.childByAutoId(), partial)));
        QVariantMap extra = photo(QStringLiteral("0"));
        // An additional field is refused too, so records cannot carry data the rules do not know.
        extra.insert(QStringLiteral("owner"), kOwnKey);
        QVERIFY(isRefusal(write(live.childByAutoId(), extra)));

        // This client does not sign in. It may read the photos, but the record accepted above from
        // a signed-in client is refused here.
        RemoteClient anonymous(m_server->url());
        const DatabaseReference anonymousLive = anonymous.root().child(QStringLiteral("Live"));
        QVERIFY(!readRefused(anonymousLive));
        QVERIFY(isRefusal(write(anonymousLive.childByAutoId(), photo(QStringLiteral("0")))));
    }

    void onlyTheModeratorChangesOrDeletesRecords()
    {
        MessageLog quiet;
        const DatabaseReference record = m_app->root().child(QStringLiteral("Live")).childByAutoId();
        QCOMPARE(write(record, photo(QStringLiteral("0"))), std::nullopt);

        RemoteClient other(m_server->url());
        QCOMPARE(signIn(other, signUp(m_auth.url()).idToken), std::nullopt);
        // The first of the two clients created the record. It is refused like the stranger, so
        // having sent a photo gives no right to change it later.
        for (const RemoteClient *client : std::initializer_list<const RemoteClient *>{m_app.get(), &other}) {
            const DatabaseReference seen = client->root().child(QStringLiteral("Live")).child(record.key());
            QVERIFY(isRefusal(write(seen.child(QStringLiteral("approve")), QStringLiteral("1"))));
            QVERIFY(isRefusal(write(seen.child(QStringLiteral("message")), QStringLiteral("spam"))));
            // The same content would be accepted under a new key; here it is refused because a
            // record exists already.
            QVERIFY(isRefusal(write(seen, photo(QStringLiteral("0")))));
            QVERIFY(isRefusal(write(seen, QVariant())));
        }

        RemoteClient moderator(m_server->url());
        // The token is made from the secret and the current time in seconds, and is presented like
        // any other credential.
        QCOMPARE(signIn(moderator, ModeratorCredential::token(kSecret.toUtf8(), QDateTime::currentSecsSinceEpoch())), std::nullopt);
        const DatabaseReference moderated = moderator.root().child(QStringLiteral("Live")).child(record.key());
        // The same change from "0" to "1" that both other clients were refused.
        QCOMPARE(write(moderated.child(QStringLiteral("approve")), QStringLiteral("1")), std::nullopt);
        QCOMPARE(DatabaseFixture::read(moderated.child(QStringLiteral("approve"))), QVariant(QStringLiteral("1")));
        QCOMPARE(write(moderated, QVariant()), std::nullopt);
    }

    // Signatures are checked only by a server that knows the secret (the hosted service checks
    // every token): there a token signed with another secret is no moderator.
    void aTokenSignedWithAnotherSecretIsNoModerator()
    {
        MessageLog quiet;
        DatabaseServerPeer server;
        // A second server beside the one from init(), this time started with the secret so that it
        // checks signatures.
        QVERIFY(server.start(QStringLiteral(TACHORA_RULES_FILE), kSecret));
        RemoteClient moderator(server.url());
        // The genuine token has to pass first; otherwise the failure below could come from a
        // server that accepts no token at all.
        QCOMPARE(signIn(moderator, ModeratorCredential::token(kSecret.toUtf8(), QDateTime::currentSecsSinceEpoch())), std::nullopt);
        const DatabaseReference record = moderator.root().child(QStringLiteral("Live")).childByAutoId();
        QCOMPARE(write(record, photo(QStringLiteral("0"))), std::nullopt);

        RemoteClient impostor(server.url());
        // Any error will do here, since what counts is that the sign-in fails.
        QVERIFY(signIn(impostor, ModeratorCredential::token("not-the-secret", QDateTime::currentSecsSinceEpoch())));
        // The connection still answers after the failed sign-in, but it has no moderator's rights.
        QVERIFY(isRefusal(write(impostor.root().child(QStringLiteral("Live")).child(record.key()).child(QStringLiteral("approve")),
                                QStringLiteral("1"))));
    }

    void theModeratorSecretComesFromTheEnvironmentOrAFile()
    {
        QString error;
        // Both variables may be set in the shell that runs the tests, so they are cleared before
        // the case with neither.
        qunsetenv("TACHORA_MODERATOR_SECRET");
        qunsetenv("TACHORA_MODERATOR_SECRET_FILE");
        QVERIFY(!ModeratorCredential::secretFromEnvironment(&error));
        // The reason has to name the variable, so that the user learns what to set.
        QVERIFY(error.contains(QLatin1String("TACHORA_MODERATOR_SECRET")));

        QTemporaryFile file;
        QVERIFY(file.open());
        // The file ends in a line break, as an editor would leave it. The secret is expected back
        // without it.
        file.write(kSecret.toUtf8() + "\n");
        // The secret is read by file name and not through this object, so the bytes must have left
        // its buffer first.
        file.flush();
        qputenv("TACHORA_MODERATOR_SECRET_FILE", file.fileName().toUtf8());
        QCOMPARE(ModeratorCredential::secretFromEnvironment(&error), kSecret.toUtf8());
        // The file variable is still set, so this shows that the direct variable wins when both
        // are there.
        qputenv("TACHORA_MODERATOR_SECRET", "from-the-variable");
        QCOMPARE(ModeratorCredential::secretFromEnvironment(&error), QByteArray("from-the-variable"));
        // The environment belongs to the whole process, so later tests would see what is left in
        // it.
        qunsetenv("TACHORA_MODERATOR_SECRET");
        qunsetenv("TACHORA_MODERATOR_SECRET_FILE");
    }

private:
    AuthEmulatorPeer m_auth;
    // Members are destroyed in reverse order, so here as well the client is gone before its
    // server.
    std::unique_ptr<DatabaseServerPeer> m_server;
    std::unique_ptr<RemoteClient> m_app;
    // Signed up anew in init(), so its uid and token belong to the current test.
    AnonymousAccount m_owner;
};

QTEST_GUILESS_MAIN(RemoteRulesTest)
#include "test_remote_rules.moc"
