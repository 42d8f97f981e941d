/*
 * Connects a sign-in session with the database client. The session's tokens go through present()
 * to the database, together with the owner node's path and the uid, and the database asks for a
 * fresh token through the callback that start() gives it.
 */
#include "InstallationSignIn.h"

#include "platform/database/Database.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcSignIn, "tachora.auth")
}

InstallationSignIn::InstallationSignIn(AuthServiceAddress address, const QString &apiKey, Database *database,
                                       QString installKey)
    : m_client(std::move(address), apiKey),
      m_session(&m_client),
      m_database(database),
      m_installKey(std::move(installKey))
{
    QObject::connect(&m_session, &SignInSession::signedIn,
                     [this](const QString &token, const QString &uid) { present(token, uid); });
}

void InstallationSignIn::start()
{
    // Comes before the session starts, so the database already has its way to ask for a token when
    // the first one arrives.
    m_database->requireSignIn([this] { m_session.refreshNow(); });
    m_session.start();
}

DatabaseReference InstallationSignIn::ownerNode() const
{
    return m_database->reference().child(QLatin1String(kOwnersNode)).child(m_installKey);
}

void InstallationSignIn::present(const QString &idToken, const QString &uid)
{
    // The callback captures the key by value and not this object, so a late answer needs nothing
    // from it.
    m_database->signIn({idToken, ownerNode().path(), uid}, [key = m_installKey](std::optional<DatabaseError> error) {
        if (error)
            qCWarning(lcSignIn).noquote()
                << "The database did not take this installation's sign-in for" << key << "-" << error->message;
    });
}

void InstallationSignIn::deleteAccount(std::function<void(std::optional<QString>)> done)
{
    // When this step fails the account is left in place. Both callbacks use this object, which
    // must live until the last answer.
    ownerNode().removeValue([this, done = std::move(done)](std::optional<DatabaseError> error) {
        if (error) {
            done(QStringLiteral("The install key's ownership was not given up: %1").arg(error->message));
            return;
        }
        m_session.deleteAccount([done](std::optional<AuthError> error) {
            if (error)
                done(QStringLiteral("The install key was given up, but the anonymous account was not deleted: %1")
                         .arg(error->message));
            else
                done(std::nullopt);
        });
    });
}
