/*
 * Keeps an ID token current through a loop of request, answer and timer. start() loads the stored
 * account, request() refreshes it or signs up, and onAnswer() stores a changed identity, publishes
 * the token and arms the timer that calls request() again. The timer serves both the planned
 * refresh and the retry after an unreachable service, so at most one of them is pending.
 */
#include "SignInSession.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <algorithm>
#include <limits>

namespace {
Q_LOGGING_CATEGORY(lcSignIn, "tachora.auth")
}

SignInSession::SignInSession(AnonymousAccountClient *client, QObject *parent) : QObject(parent), m_client(client)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SignInSession::request);
}

void SignInSession::start()
{
    QString error;
    const std::optional<StoredRefreshToken> stored = StoredRefreshToken::load(&error);
    // Stops before request(): with m_refreshToken still empty it would sign up, and the answer
    // would replace the stored account.
    if (!error.isEmpty()) {
        m_lastError = error;
        qCWarning(lcSignIn).noquote() << "Not signed in:" << error;
        return;
    }
    if (stored) {
        m_uid = stored->uid;
        m_refreshToken = stored->refreshToken;
    }
    request();
}

void SignInSession::refreshNow()
{
    // isSignedIn() turns false here and stays so until a successful answer brings a new token.
    m_idToken.clear();
    m_timer.stop();
    request();
}

void SignInSession::request()
{
    // One request at a time; the answer to the running one decides what the timer does next.
    if (m_requesting)
        return;
    m_requesting = true;
    // The client is not owned and may answer after this session is destroyed; the QPointer is null
    // by then and the answer is dropped.
    auto answer = [this, alive = QPointer(this)](const AccountOutcome &outcome) {
        if (alive)
            onAnswer(outcome);
    };
    if (m_refreshToken.isEmpty())
        m_client->signUp(answer);
    else
        m_client->refresh(m_refreshToken, answer);
}

void SignInSession::onAnswer(const AccountOutcome &outcome)
{
    m_requesting = false;
    if (outcome.error) {
        m_lastError = outcome.error->message;
        qCWarning(lcSignIn).noquote() << outcome.error->message;
        // A refusal arms no timer, so the loop rests until start() or refreshNow() is called.
        if (outcome.error->kind == AuthError::Kind::Unreachable)
            retryLater();
        return;
    }
    const AnonymousAccount &account = *outcome.account;
    // A new account is stored before anything is written in its name.
    if (account.refreshToken != m_refreshToken || account.uid != m_uid) {
        // Returning here leaves the identity fields as they were and arms no timer.
        if (auto error = StoredRefreshToken{account.uid, account.refreshToken}.save()) {
            m_lastError = QStringLiteral("The sign-in cannot be stored, so it is not used: %1").arg(*error);
            qCWarning(lcSignIn).noquote() << *m_lastError;
            return;
        }
    }
    m_uid = account.uid;
    m_refreshToken = account.refreshToken;
    m_idToken = account.idToken;
    m_lastError.reset();
    m_retryMs = kFirstRetryMs;
    // With an expiry 3,600,000 ms away and a lead of 300,000 ms the timer runs 3,300,000 ms. A
    // lead longer than the remaining life gives a negative number, which the clamp turns into 0,
    // an immediate refresh.
    const qint64 untilRefresh = account.expiresAtMs - m_refreshLeadMs - QDateTime::currentMSecsSinceEpoch();
    m_timer.start(int(std::clamp<qint64>(untilRefresh, 0, std::numeric_limits<int>::max())));
    qCInfo(lcSignIn).noquote() << "Signed in as" << m_uid;
    emit signedIn(m_idToken, m_uid);
}

void SignInSession::retryLater()
{
    // The pauses run 1000, 2000, 4000 and so on to 32000, then stay at 60000 until a successful
    // answer resets them.
    m_timer.start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, kLongestRetryMs);
}

void SignInSession::deleteAccount(AnonymousAccountClient::DoneHandler done)
{
    // Here done runs before deleteAccount() returns.
    if (!isSignedIn()) {
        done(AuthError{AuthError::Kind::Unreachable,
                       QStringLiteral("The anonymous account cannot be deleted: not signed in (%1)")
                           .arg(m_lastError.value_or(QStringLiteral("the sign-in has not answered yet")))});
        return;
    }
    m_client->deleteAccount(m_idToken,
                            [this, alive = QPointer(this), done = std::move(done)](std::optional<AuthError> error) {
                                // Clearing m_refreshToken makes the next request() sign up instead
                                // of refreshing. The session's fields are touched only while it
                                // exists, but done is called either way.
                                if (alive && !error) {
                                    m_timer.stop();
                                    m_idToken.clear();
                                    m_refreshToken.clear();
                                    m_uid.clear();
                                    if (auto removal = StoredRefreshToken::remove())
                                        error = AuthError{AuthError::Kind::Refused, *removal};
                                }
                                done(error);
                            });
}
