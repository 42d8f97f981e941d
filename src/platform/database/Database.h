#pragma once

#include "DatabaseBackend.h"
#include "DatabaseError.h"
#include "DatabaseReference.h"

#include <QString>
#include <memory>
#include <optional>

// A realtime JSON-tree database. The address picks the backend:
//   "embedded" (or empty): a SQLite file in the data directory, observers in process;
//   a remote address ("https://NAME.firebaseio.com", "http://127.0.0.1:PORT?ns=NAME"): the
//   hosted database over its websocket protocol, with a durable queue of unanswered writes in the
//   data directory (RemoteBackend); an address that names no database fails every operation with
//   an error that says why.
// Instances live until the process ends; references keep working after a reconfiguration.
class Database
{
public:
    // The default database, as configure() last set it; the embedded one if never configured.
    static Database *database();
    // The database at `url`. Asking twice for the same place gives the same instance, and the
    // embedded address gives the default one when that is embedded too.
    static Database *databaseWithURL(const QString &url);

    // Makes `url` the default database (the launch calls this with the configured address).
    // An address without a backend leaves the default unchanged and returns an error naming the
    // setting; a store on this device that cannot be opened (a damaged file) becomes the default
    // and its error, naming the file, is returned. Calling it again after DataDirectory::setPath
    // re-opens the default in that folder.
    static std::optional<DatabaseError> configure(const QString &url);

    // The root location.
    DatabaseReference reference() const;
    QString url() const { return m_url; }

    // Blocks until every write made so far is stored (benchmarks and shutdown; callers on the
    // main thread normally wait for completions instead).
    void waitUntilIdle();

    // Presents a credential to the database's rules (the moderator's token, see
    // ModeratorCredential); it stays in force for this instance, across reconnects.
    void authenticate(const QString &credential, DatabaseReference::Completion completion);
    // The installation's signed-in identity (see DatabaseBackend::requireSignIn and signIn).
    void requireSignIn(std::function<void()> credentialRevoked);
    void signIn(const DatabaseBackend::SignedInIdentity &identity, DatabaseReference::Completion completion);
    // Writes made by this installation that still wait for a hosted database to store them
    // (kept in the data directory's queue); 0 for the embedded one.
    qsizetype pendingWriteCount() const;
    // Whether a hosted database is connected now; nullopt for the embedded one.
    std::optional<bool> isConnected() const;
    // Whether a read with children on demand costs only the child keys (see DatabaseBackend).
    bool readsChildrenOnDemand() const;

private:
    Database(QString url, std::shared_ptr<DatabaseBackend> backend);
    static Database *instanceFor(const QString &url, std::optional<DatabaseError> *error);

    QString m_url;
    std::shared_ptr<DatabaseBackend> m_backend;
};
