#pragma once

#include "AuthServiceAddress.h"

#include <QNetworkAccessManager>
#include <QString>
#include <functional>
#include <optional>

// An anonymous account's identity and tokens as the authentication service hands them out.
struct AnonymousAccount
{
    QString uid;
    QString idToken;      // what the database's rules see as auth (short-lived)
    QString refreshToken; // exchanges for a new ID token; a secret of this installation
    qint64 expiresAtMs = 0;
};

struct AuthError
{
    // Refused: the service answered and said no (a deleted account, a revoked refresh token, a
    // wrong API key); Unreachable: no answer, worth trying again.
    enum class Kind { Refused, Unreachable };
    Kind kind;
    QString message; // never holds a token
};

struct AccountOutcome
{
    std::optional<AnonymousAccount> account;
    std::optional<AuthError> error;
};

// The authentication service's REST API for anonymous accounts: sign up, refresh the ID token,
// delete the account. Completions come on the main thread.
class AnonymousAccountClient
{
public:
    using AccountHandler = std::function<void(AccountOutcome)>;
    using DoneHandler = std::function<void(std::optional<AuthError>)>;

    static constexpr int kRequestTimeoutMs = 30000;

    AnonymousAccountClient(AuthServiceAddress address, QString apiKey);

    void signUp(AccountHandler done);
    // The refresh token stays the one given when the service hands out no new one.
    void refresh(const QString &refreshToken, AccountHandler done);
    void deleteAccount(const QString &idToken, DoneHandler done);

private:
    using JsonHandler = std::function<void(std::optional<QJsonObject>, std::optional<AuthError>)>;
    void post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, const QString &what,
              JsonHandler done);

    AuthServiceAddress m_address;
    QString m_apiKey;
    QNetworkAccessManager m_network;
};
