/*
 * Follows an installation's anonymous identity from sign-up to deletion, and a database connection
 * that is signed in with it. The session signals each new token; the helper struct collects the
 * tokens and, once bound to a backend, passes them on together with the claim of the install key.
 * Stored credentials live in a data directory made for each test, which is how a second session
 * can find the identity of the first. In the database tests the backend has to be bound before the
 * session starts, so that the first token reaches it.
 */
#include "RemoteClient.h"
#include "RemotePeers.h"
#include "TcpRelay.h"
#include "platform/auth/SignInSession.h"
#include "support/MessageLog.h"
#include "support/TestDataDirectory.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {
const QString kApiKey = QStringLiteral("test-api-key");
const QString kOwnKey = QStringLiteral("-OwnInstallKey012345");
const QString kRulesFile = QStringLiteral(TACHORA_RULES_FILE);
// Upper limit for one answer in milliseconds. The waits end as soon as their condition holds, so
// it costs time just when something fails.
constexpr int kAnswerMs = 30000;

// One installation's sign-in against the emulator, in the data directory of the test.
struct Installation
{
    explicit Installation(const QString &authUrl)
        : client(*AuthServiceAddress::parse(authUrl, &unused), kApiKey),
          session(&client)
    {
        // The lambda keeps a pointer to this object, so an Installation has to stay where it was
        // made and cannot be copied or moved.
        QObject::connect(&session, &SignInSession::signedIn, [this](const QString &token) { tokens << token; });
    }
    // `count` is the total since construction, not the number still to come: after the first
    // token, waiting for 2 waits for one renewal.
    bool waitForTokens(qsizetype count) const
    {
        // An error of the session ends the wait early, so the number is checked once more to tell
        // success from failure.
        return runMainQueueUntil([&] { return tokens.size() >= count || session.lastError(); }, kAnswerMs) &&
               tokens.size() >= count;
    }
    // Presents each new token to `backend` with the claim of `installKey`, as the launch does.
    void bind(RemoteBackend &backend, const QString &installKey)
    {
        // Tells the backend that its traffic needs a credential, and gives it a way to ask the
        // session for a new token when the server withdraws the old one.
        backend.requireSignIn([this] { session.refreshNow(); });
        QObject::connect(
            &session, &SignInSession::signedIn, [&backend, installKey](const QString &token, const QString &uid) {
                // Token, path and uid travel together, so the claim Owners/<key> = uid goes with
                // each renewal as well. Repeating it changes nothing.
                backend.signIn({token, DatabasePath().child(QStringLiteral("Owners")).child(installKey), uid}, {});
            });
    }

    // Declared before `client`, whose initialiser writes to it. The order of the next two counts
    // as well: the session holds a pointer to the client, so the client is made first and
    // destroyed last.
    QString unused;
    AnonymousAccountClient client;
    SignInSession session;
    QStringList tokens;
};

// One unmasked websocket text frame, as a server sends it.
QByteArray serverTextFrame(const QByteArray &text)
{
    // 0x81 marks a final frame that carries text, so the message is complete in this one frame.
    QByteArray frame(1, char(0x81));
    // A length below 126 fits in the second byte. The message sent in this file has 79 bytes and
    // takes this branch.
    if (text.size() < 126) {
        frame.append(char(text.size()));
    } else {
        // The value 126 announces a length of two bytes, high byte first: 300 bytes give 126, 1,
        // 44. Two bytes reach up to 65535, so longer texts do not fit this helper.
        frame.append(char(126));
        frame.append(char(text.size() >> 8));
        frame.append(char(text.size() & 0xff));
    }
    return frame + text;
}
}

// The installation's anonymous identity against the authentication emulator, and the hosted
// database's connection signed in with it (firebase-server with the shipped rules).
class RemoteSignInTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_AUTH_PEERS();
        QVERIFY(m_auth.start());
    }

    void theFirstStartSignsUpAndLaterStartsAreTheSameIdentity()
    {
        MessageLog log;
        // Both sessions below use this directory. It has to exist before the first one starts and
        // stores its refresh token.
        TestDataDirectory data;
        Installation first(m_auth.url());
        first.session.start();
        QVERIFY(first.waitForTokens(1));
        const QString uid = first.session.uid();
        QVERIFY(!uid.isEmpty());

        QFile stored(data.dir.filePath(QString::fromLatin1(StoredRefreshToken::kFileName)));
        // Takes away the read and write rights of the file's owner; nothing may remain, so neither
        // group nor others can open the token. Qt reports the owner and the current user as
        // separate flags, hence both.
        QCOMPARE(stored.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner),
                 QFileDevice::Permissions());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QString refreshToken =
            QJsonDocument::fromJson(stored.readAll()).object().value(QStringLiteral("refreshToken")).toString();
        QVERIFY(!refreshToken.isEmpty());

        // A new session object stands for the next launch. It shares nothing with the first but
        // the stored file, so an equal uid shows that it did not sign up again.
        Installation next(m_auth.url());
        next.session.start();
        QVERIFY(next.waitForTokens(1));
        QCOMPARE(next.session.uid(), uid);
        // The log has been collecting since before the first start. Neither the long-lived refresh
        // token nor the new session's token may turn up in it.
        for (const QString &line : std::as_const(log.lines)) {
            QVERIFY2(!line.contains(refreshToken) && !line.contains(next.tokens.first()), qPrintable(line));
        }
    }

    void theTokenIsRefreshedBeforeItExpires()
    {
        TestDataDirectory data;
        Installation installation(m_auth.url());
        // The emulator's tokens live an hour: refreshing this long before leaves about a second.
        installation.session.setRefreshLead(3600 * 1000 - 1200);
        installation.session.start();
        // Three tokens are the sign-up and two renewals, so a renewal also has to schedule the
        // next one.
        QVERIFY(installation.waitForTokens(3));
        // A set drops duplicates; equal sizes mean that each renewal brought a different token.
        QCOMPARE(QSet<QString>(installation.tokens.cbegin(), installation.tokens.cend()).size(),
                 installation.tokens.size());
    }

    void aDeletedAccountIsForgottenAndItsRefreshTokenRefused()
    {
        TestDataDirectory data;
        Installation installation(m_auth.url());
        installation.session.start();
        QVERIFY(installation.waitForTokens(1));
        QString error;
        // Read before the deletion, since the stored copy is gone afterwards and the last check
        // needs the token.
        const QString refreshToken = StoredRefreshToken::load(&error)->refreshToken;

        // The outer optional tells whether the answer has come, the inner one whether it was an
        // error. A plain optional could not tell success from still waiting.
        std::optional<std::optional<AuthError>> deleted;
        installation.session.deleteAccount([&](std::optional<AuthError> e) { deleted = e; });
        QVERIFY(runMainQueueUntil([&] { return deleted.has_value(); }, kAnswerMs));
        QVERIFY(!deleted->has_value());
        QVERIFY(!StoredRefreshToken::load(&error));
        QVERIFY(!installation.session.isSignedIn());

        std::optional<AccountOutcome> refreshed;
        // Goes to the client directly, because the session has forgotten the token and would not
        // present it.
        installation.client.refresh(refreshToken, [&](AccountOutcome outcome) { refreshed = outcome; });
        QVERIFY(runMainQueueUntil([&] { return refreshed.has_value(); }, kAnswerMs));
        QCOMPARE(refreshed->error->kind, AuthError::Kind::Refused);
    }

    void anUnreachableServiceLeavesTheSessionSignedOutWithTheReason()
    {
        TestDataDirectory data;
        // The port was just found free, so nothing listens there and the connection fails.
        Installation installation(QStringLiteral("http://127.0.0.1:%1").arg(RemotePeers::freePort()));
        MessageLog quiet;
        installation.session.start();
        // Returns as soon as the session reports its error and does not use up the 30 seconds.
        QVERIFY(!installation.waitForTokens(1));
        QVERIFY(installation.session.lastError()->contains(QLatin1String("Signing up anonymously failed")));
        QVERIFY(!installation.session.isSignedIn());
    }

    // Sent before the credential, the listen and the queued write would be judged as an anonymous
    // client's: the rules would end the observation, and refuse the write.
    void readsAndWritesWaitForTheCredentialAndTheClaim()
    {
        DatabaseServerPeer server;
        QVERIFY(server.start(kRulesFile));
        TestDataDirectory data;
        RemoteClient app(server.url());
        Installation installation(m_auth.url());
        // Bound before anything is sent, so the backend knows that it has to hold back the
        // observation and the write below.
        installation.bind(*app.backend, kOwnKey);
        std::optional<QVariant> seen;
        std::optional<DatabaseError> observationEnded;
        app.root().child(kOwnKey).observe(
            DataEventType::Value, [&](const DataSnapshot &node) { seen = node.value(); },
            [&](const DatabaseError &error) { observationEnded = error; });
        WriteOutcome queued;
        app.root().child(kOwnKey + QStringLiteral("/RecordList/1718352000-Trip/k1")).setValue(1, queued.completion());
        // The connection is open by now but the session has not started, so the requests are held
        // back for want of a credential and not for want of a server.
        QVERIFY(app.waitUntilConnected());

        installation.session.start();
        QVERIFY(queued.wait(kAnswerMs));
        QCOMPARE(queued.error, std::nullopt);
        // The first value may be null if it was read before the write arrived. An ended
        // observation also stops the wait, so a refusal shows at once instead of as a timeout.
        QVERIFY(runMainQueueUntil([&] { return (seen && !seen->isNull()) || observationEnded; }, kAnswerMs));
        QCOMPARE(observationEnded, std::nullopt);
        // Read by another client, so this shows what the server stored and not what this app keeps
        // in its own cache.
        QCOMPARE(server.readWithJavaScriptClient(QStringLiteral("Owners/") + kOwnKey, 0, installation.tokens.last()),
                 QJsonValue(installation.session.uid()));
    }

    // The server revokes the credential (an "ac" push, sent here through a relay): a renewed
    // token is presented, and the writes go on.
    void aRevokedCredentialIsRenewed()
    {
        DatabaseServerPeer server;
        QVERIFY(server.start(kRulesFile));
        // The app talks to the relay and the relay to the server, which lets the test slip a frame
        // of its own into the stream.
        TcpRelay relay(server.port());
        const quint16 port = RemotePeers::freePort();
        QVERIFY(relay.open(port));
        TestDataDirectory data;
        RemoteClient app(server.url(port));
        Installation installation(m_auth.url());
        installation.bind(*app.backend, kOwnKey);
        installation.session.start();
        const DatabaseReference route = app.root().child(kOwnKey + QStringLiteral("/RecordList/1718352000-Trip"));
        WriteOutcome before;
        route.child(QStringLiteral("k1")).setValue(1, before.completion());
        // The first write must be through before the push is sent, so that there is a credential
        // in use to revoke.
        QVERIFY(before.wait(kAnswerMs));
        QCOMPARE(before.error, std::nullopt);

        MessageLog log;
        // The frame goes to the app alone. The server knows nothing of it, so what is tested is
        // how the app reacts.
        relay.sendToApp(
            serverTextFrame(R"({"t":"d","d":{"a":"ac","b":{"s":"expired_token","d":"Auth token is expired."}}})"));
        // The first token came with the sign-up. The second can come only from a renewal, and the
        // default lead is far from due, so the push must have caused it.
        QVERIFY(installation.waitForTokens(2));
        QVERIFY(log.contains(QStringLiteral("The server revoked the credential")));
        WriteOutcome after;
        route.child(QStringLiteral("k2")).setValue(2, after.completion());
        QVERIFY(after.wait(kAnswerMs));
        QCOMPARE(after.error, std::nullopt);
    }

    // A recording outlives several tokens: each renewal is presented on the open connection and
    // no write is lost or refused.
    void aRecordingOutlivesItsTokensAndLosesNoWrite()
    {
        DatabaseServerPeer server;
        QVERIFY(server.start(kRulesFile));
        TestDataDirectory data;
        RemoteClient app(server.url());
        Installation installation(m_auth.url());
        installation.bind(*app.backend, kOwnKey);
        // Leaves about 700 ms between renewals, so several of them fall within the recording.
        installation.session.setRefreshLead(3600 * 1000 - 700);
        installation.session.start();

        // At one record every 25 ms, 120 records take at least 3 seconds, which is time for about
        // four renewals.
        constexpr int kRecords = 120;
        QList<std::shared_ptr<WriteOutcome>> outcomes;
        QTimer recorder;
        QObject::connect(&recorder, &QTimer::timeout, [&] {
            // Held by a shared pointer, so that each outcome keeps its address while the list
            // grows and answers are still on their way.
            auto outcome = std::make_shared<WriteOutcome>();
            // The number is padded to three digits, so the keys run from k000 to k119 while Order
            // runs from 1 to 120.
            app.root()
                .child(kOwnKey +
                       QStringLiteral("/RecordList/1718352000-Trip/k%1").arg(outcomes.size(), 3, 10, QChar(u'0')))
                .setValue(QVariantMap{{QStringLiteral("Order"), outcomes.size() + 1}}, outcome->completion());
            outcomes << outcome;
            if (outcomes.size() == kRecords)
                recorder.stop();
        });
        recorder.start(25);
        QVERIFY(runMainQueueUntil(
            [&] {
                // The number is checked first: while the list is still short, all outcomes so far
                // may well be done.
                return outcomes.size() == kRecords &&
                       std::all_of(outcomes.cbegin(), outcomes.cend(), [](const auto &o) { return o->done; });
            },
            60000));
        // Guards the test itself: with fewer than three tokens the writes would not have met two
        // renewals and would prove little.
        QVERIFY2(installation.tokens.size() >= 3, "the recording outlived fewer than two renewals");
        for (const auto &outcome : std::as_const(outcomes))
            QCOMPARE(outcome->error, std::nullopt);
        const QJsonObject stored =
            server
                .readWithJavaScriptClient(kOwnKey + QStringLiteral("/RecordList/1718352000-Trip"), 0,
                                          installation.tokens.last())
                .toObject();
        // Counts the records on the server, so a write that was reported as done but is not stored
        // would show.
        QCOMPARE(stored.size(), kRecords);
    }

private:
    AuthEmulatorPeer m_auth;
};

QTEST_GUILESS_MAIN(RemoteSignInTest)
#include "test_remote_sign_in.moc"
