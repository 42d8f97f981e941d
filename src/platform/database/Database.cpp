#include "Database.h"

#include "UnavailableBackend.h"
#include "embedded/EmbeddedBackend.h"
#include "platform/foundation/DataDirectory.h"

#include <QCoreApplication>
#include <QUrl>
#include <map>

namespace {
const QString kEmbeddedAddress = QStringLiteral("embedded");
const QString kDatabaseFileName = QStringLiteral("database.sqlite");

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
    for (auto &[place, instance] : instances())
        instance->waitUntilIdle();
}

bool isEmbedded(const QString &url)
{
    return url.isEmpty() || url == kEmbeddedAddress;
}

bool isRemote(const QString &url)
{
    static const QStringList remoteSchemes{QStringLiteral("https"), QStringLiteral("http"),
                                           QStringLiteral("wss"), QStringLiteral("ws")};
    const QUrl parsed(url);
    return parsed.isValid() && remoteSchemes.contains(parsed.scheme().toLower()) && !parsed.host().isEmpty();
}

DatabaseError unsupportedAddress(const QString &url)
{
    if (isRemote(url)) {
        return {DatabaseError::Kind::Unavailable,
                QStringLiteral("Database URL \"%1\": remote databases are not available in this build; "
                               "set the database URL (--database or the cloud configuration) to \"embedded\"")
                    .arg(url)};
    }
    return {DatabaseError::Kind::Unavailable,
            QStringLiteral("Database URL \"%1\" is not a database address; use \"embedded\" or the "
                           "https:// address of a hosted database").arg(url)};
}
}

Database::Database(QString url, std::shared_ptr<DatabaseBackend> backend)
    : m_url(std::move(url)), m_backend(std::move(backend))
{
}

Database *Database::instanceFor(const QString &url, std::optional<DatabaseError> *error)
{
    static const bool flushAtExit = [] { qAddPostRoutine(storeQueuedWrites); return true; }();
    Q_UNUSED(flushAtExit);

    const QString trimmed = url.trimmed();
    const QString place = isEmbedded(trimmed) ? DataDirectory::filePath(kDatabaseFileName) : trimmed;
    std::unique_ptr<Database> &instance = instances()[place];
    if (isEmbedded(trimmed)) {
        if (!instance)
            instance.reset(new Database(kEmbeddedAddress, std::make_shared<EmbeddedBackend>(place)));
        return instance.get();
    }
    *error = unsupportedAddress(trimmed);
    if (!instance)
        instance.reset(new Database(trimmed, std::make_shared<UnavailableBackend>(**error)));
    return instance.get();
}

Database *Database::database()
{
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
    if (!error)
        defaultInstance() = instance;
    return error;
}

DatabaseReference Database::reference() const
{
    return DatabaseReference(m_backend, DatabasePath());
}

void Database::waitUntilIdle()
{
    m_backend->waitUntilIdle();
}
