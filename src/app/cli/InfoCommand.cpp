#include "InfoCommand.h"

#include "CommandLine.h"
#include "FixSourceOption.h"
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
constexpr int kConnectWaitMs = 3000;

// "embedded", or whether the hosted database answered within a moment of the launch.
QString databaseConnection()
{
    Database *database = Database::database();
    runMainQueueUntil([database] { return database->isConnected().value_or(true); }, kConnectWaitMs);
    const std::optional<bool> connected = database->isConnected();
    if (!connected)
        return QStringLiteral("embedded");
    return *connected ? QStringLiteral("connected") : QStringLiteral("offline");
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
    const QJsonObject info{
        {QStringLiteral("version"), QCoreApplication::applicationVersion()},
        {QStringLiteral("dataDirectory"), DataDirectory::path()},
        {QStringLiteral("database"), Database::database()->url()},
        {QStringLiteral("databaseConnection"), databaseConnection()},
        {QStringLiteral("pendingWrites"), Database::database()->pendingWriteCount()},
        {QStringLiteral("storage"), Storage::storage()->url()},
        {QStringLiteral("installKey"), InstallKey::value()},
        {QStringLiteral("gps"), automaticFixSourceChoice()},
        {QStringLiteral("tiles"), tileService()},
        {QStringLiteral("basemap"), OfflineBasemap::shippedFilePath()},
    };
    out << QJsonDocument(info).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
