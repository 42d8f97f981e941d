/*
 * Gathers the state of the installation into one JSON line. Most values are read at once, but the
 * database connection and the sign-in may still be settling after launch, so their helpers run the
 * main queue for a limited time and then report whatever is known. Being offline or signed out is
 * part of the answer and not a failure: the command returns 0 either way.
 */
#include "InfoCommand.h"

#include "CommandLine.h"
#include "FixSourceOption.h"
#include "app/AppContainer.h"
#include "app/InstallationSignIn.h"
#include "screenkit/InstallKey.h"
#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/map/TileSource.h"
#include "platform/map/TileSourceSetting.h"
#include "platform/map/basemap/OfflineBasemap.h"
#include "platform/storage/Storage.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Limits each wait by itself. There are up to three in a run: for the connection, the sign-in and
// the key's owner, so about nine seconds at worst.
constexpr int kConnectWaitMs = 3000;

// "embedded", or whether the hosted database answered within a moment of the launch.
QString databaseConnection()
{
    Database *database = Database::database();
    // An embedded database has no connection state; value_or(true) ends the wait for it at once.
    // For a hosted one the wait ends on true or at the time limit, and the state is then read
    // again.
    runMainQueueUntil([database] { return database->isConnected().value_or(true); }, kConnectWaitMs);
    const std::optional<bool> connected = database->isConnected();
    if (!connected)
        return QStringLiteral("embedded");
    return *connected ? QStringLiteral("connected") : QStringLiteral("offline");
}

// Whether the installation is signed in, as whom, and who owns its install key as the database
// says: the owner node is readable by its owner alone, so another identity's key reads as null.
// Never a token.
QJsonValue signInState()
{
    const InstallationSignIn *signIn = AppContainer::shared().signIn();
    if (!signIn)
        return QStringLiteral("none");
    runMainQueueUntil([signIn] { return signIn->isSignedIn() || signIn->lastError(); }, kConnectWaitMs);
    QJsonObject state{{QStringLiteral("signedIn"), signIn->isSignedIn()},
                      {QStringLiteral("uid"), signIn->uid().isEmpty() ? QJsonValue() : QJsonValue(signIn->uid())}};
    if (signIn->lastError())
        state.insert(QStringLiteral("error"), *signIn->lastError());
    // The outer optional tells "no answer yet" from an answer of null, which a refusal also gives;
    // without it the wait below could not end on null. In the output, null stands for not signed
    // in, refused, no owner and no answer in time alike.
    std::optional<QJsonValue> owner;
    if (signIn->isSignedIn()) {
        signIn->ownerNode().observeSingleEvent(
            DataEventType::Value, [&owner](const DataSnapshot &node) { owner = QJsonValue::fromVariant(node.value()); },
            [&owner](const DatabaseError &) { owner = QJsonValue(); });
        runMainQueueUntil([&owner] { return owner.has_value(); }, kConnectWaitMs);
    }
    state.insert(QStringLiteral("keyOwner"), owner.value_or(QJsonValue()));
    return state;
}

// The tile service the map draws from and the credit it shows for it.
QJsonObject tileService()
{
    const TileLayer layer = TileSource::shared().standardLayer();
    if (layer.urlTemplate.isEmpty())
        return {{QStringLiteral("url"), QLatin1String(TileSourceSetting::kNone)}};
    return {{QStringLiteral("url"), layer.urlTemplate}, {QStringLiteral("attribution"), layer.attribution}};
}
}

int runInfoCommand(const CommandLine &, QTextStream &out)
{
    // A braced list is evaluated in order, so pending writes are counted after the wait for the
    // connection.
    const QJsonObject info{
        {QStringLiteral("version"), QCoreApplication::applicationVersion()},
        {QStringLiteral("dataDirectory"), DataDirectory::path()},
        {QStringLiteral("database"), Database::database()->url()},
        {QStringLiteral("databaseConnection"), databaseConnection()},
        {QStringLiteral("pendingWrites"), Database::database()->pendingWriteCount()},
        {QStringLiteral("storage"), Storage::storage()->url()},
        {QStringLiteral("installKey"), InstallKey::value()},
        {QStringLiteral("signIn"), signInState()},
        {QStringLiteral("gps"), automaticFixSourceChoice()},
        {QStringLiteral("tiles"), tileService()},
        {QStringLiteral("basemap"), OfflineBasemap::shippedFilePath()},
    };
    out << QJsonDocument(info).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
