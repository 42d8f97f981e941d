#pragma once

#include "platform/auth/AnonymousAccountClient.h"
#include "platform/auth/SignInSession.h"
#include "platform/database/DatabaseReference.h"

#include <QString>
#include <functional>
#include <optional>

class Database;

// Binds this installation's anonymous identity to the hosted database: the database holds its
// reads and writes until the identity's ID token is accepted, each new token (sign-in, refresh
// before expiry, refresh after a revocation) is presented to it, and with it the claim of the
// install key's owner node ("Owners/<InstallKey>" = the identity's uid), which the rules judge
// the installation's own node by. The claim is create-only on the server; repeating the own
// claim changes nothing, so it goes with every connection.
class InstallationSignIn
{
public:
    static constexpr auto kOwnersNode = "Owners";

    InstallationSignIn(AuthServiceAddress address, const QString &apiKey, Database *database, QString installKey);

    void start();

    bool isSignedIn() const { return m_session.isSignedIn(); }
    QString uid() const { return m_session.uid(); }
    std::optional<QString> lastError() const { return m_session.lastError(); }
    // Where the database names the install key's owner.
    DatabaseReference ownerNode() const;

    // Gives up the install key's ownership, then deletes the anonymous account (after the routes
    // are gone). The error names the part that failed.
    void deleteAccount(std::function<void(std::optional<QString>)> done);

private:
    void present(const QString &idToken, const QString &uid);

    AnonymousAccountClient m_client;
    SignInSession m_session;
    Database *m_database;
    QString m_installKey;
};
