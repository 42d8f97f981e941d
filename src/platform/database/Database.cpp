/*
 * Maps each address to one shared instance and forwards operations to its backend. instanceFor()
 * chooses the backend, embedded, remote or one that reports itself unavailable, and keeps the
 * instance in a map for the life of the process. configure() points the default at one of these
 * instances, and database() falls back to the embedded one. References hold the backend itself, so
 * changing the default does not affect those already handed out.
 */
#include "Database.h"

#include "UnavailableBackend.h"
#include "embedded/EmbeddedBackend.h"
#include "remote/RemoteBackend.h"
#include "platform/foundation/DataDirectory.h"

#include <QCoreApplication>
#include <QUrl>
#include <map>

namespace {
const QString kEmbeddedAddress = QStringLiteral("embedded");
const QString kDatabaseFileName = QStringLiteral("database.sqlite");
const QString kPendingWritesFileName = QStringLiteral("pending-writes.sqlite");

Database *&defaultInstance()
{
    static Database *instance = nullptr;
    return instance;
}

// Every instance, keyed by where its data lives, so that all references to one place share one
// backend and one set of observers. Kept until the process ends.
std::map<QString, std::unique_ptr<Database>> &instances()
{
    static std::map<QString, std::unique_ptr<Database>> byPlace;
    return byPlace;
}

// Writes still queued when the application object goes away are stored before the process ends.
void storeQueuedWrites()
{
    // Blocks on each instance in turn, including those that are no longer the default.
    for (auto &[place, instance] : instances())
        instance->waitUntilIdle();
}

bool isEmbedded(const QString &url)
{
    return url.isEmpty() || url == kEmbeddedAddress;
}

DatabaseError unsupportedAddress(const QString &reason)
{
    return {DatabaseError::Kind::Unavailable,
            QStringLiteral("%1; set the database URL (--database or the cloud configuration) to \"embedded\" "
                           "or the address of a hosted database").arg(reason)};
}
}

Database::Database(QString url, std::shared_ptr<DatabaseBackend> backend)
    : m_url(std::move(url)), m_backend(std::move(backend))
{
}

Database *Database::instanceFor(const QString &url, std::optional<DatabaseError> *error)
{
    // The static initializer registers the routine once, however often instanceFor() is called; Qt
    // runs it when the application object is destroyed.
    static const bool flushAtExit = [] { qAddPostRoutine(storeQueuedWrites); return true; }();
    Q_UNUSED(flushAtExit);

    const QString trimmed = url.trimmed();
    if (isEmbedded(trimmed)) {
        const QString file = DataDirectory::filePath(kDatabaseFileName);
        // Indexing inserts an empty pointer for a new key, so null means this place is asked for
        // the first time. The key is the full path: after the data directory changes, the same
        // address gets a new instance while the old one stays alive.
        std::unique_ptr<Database> &instance = instances()[file];
        if (!instance)
            instance.reset(new Database(kEmbeddedAddress, std::make_shared<EmbeddedBackend>(file)));
        return instance.get();
    }
    // A hosted database keeps its queue of unanswered writes in the data directory.
    const QString queueFile = DataDirectory::filePath(kPendingWritesFileName);
    // The queue file is part of the key, so one address used with two data directories gives two
    // instances, each with its own queue. The address must match as text, apart from surrounding
    // blanks.
    std::unique_ptr<Database> &instance = instances()[queueFile + QLatin1Char('|') + trimmed];
    if (instance)
        return instance.get();
    QString reason;
    if (auto address = RealtimeDatabaseAddress::parse(trimmed, &reason)) {
        instance.reset(new Database(trimmed, std::make_shared<RemoteBackend>(*address, trimmed, queueFile)));
        return instance.get();
    }
    *error = unsupportedAddress(reason);
    // An address that cannot be parsed still gets an instance, so databaseWithURL() returns a
    // pointer its caller can use and the reason surfaces in the operations.
    instance.reset(new Database(trimmed, std::make_shared<UnavailableBackend>(**error)));
    return instance.get();
}

Database *Database::database()
{
    // The embedded branch of instanceFor() sets no error, so the default is set after this call
    // even when the store itself reports one.
    if (!defaultInstance())
        configure(kEmbeddedAddress);
    return defaultInstance();
}

Database *Database::databaseWithURL(const QString &url)
{
    std::optional<DatabaseError> ignored; // the instance reports it on every operation
    return instanceFor(url, &ignored);
}

std::optional<DatabaseError> Database::configure(const QString &url)
{
    std::optional<DatabaseError> error;
    Database *instance = instanceFor(url, &error);
    // An address error returns before the default is replaced, while a store error is reported
    // after it, so the two leave different defaults behind.
    if (error)
        return error;
    defaultInstance() = instance;
    return instance->m_backend->storeError();
}

DatabaseReference Database::reference() const
{
    // An empty path is the root.
    return DatabaseReference(m_backend, DatabasePath());
}

void Database::waitUntilIdle()
{
    m_backend->waitUntilIdle();
}

void Database::authenticate(const QString &credential, DatabaseReference::Completion completion)
{
    m_backend->authenticate(credential, std::move(completion));
}

void Database::requireSignIn(std::function<void()> credentialRevoked)
{
    m_backend->requireSignIn(std::move(credentialRevoked));
}

void Database::signIn(const DatabaseBackend::SignedInIdentity &identity, DatabaseReference::Completion completion)
{
    m_backend->signIn(identity, std::move(completion));
}

qsizetype Database::pendingWriteCount() const
{
    return m_backend->pendingWriteCount();
}

bool Database::readsChildrenOnDemand() const
{
    return m_backend->readsChildrenOnDemand();
}

std::optional<bool> Database::isConnected() const
{
    return m_backend->isConnected();
}
