#include "InfoCommand.h"

#include "CommandLine.h"
#include "screenkit/InstallKey.h"
#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/storage/Storage.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

int runInfoCommand(const CommandLine &, QTextStream &out)
{
    const QJsonObject info{
        {QStringLiteral("version"), QCoreApplication::applicationVersion()},
        {QStringLiteral("dataDirectory"), DataDirectory::path()},
        {QStringLiteral("database"), Database::database()->url()},
        {QStringLiteral("storage"), Storage::storage()->url()},
        {QStringLiteral("installKey"), InstallKey::value()},
    };
    out << QJsonDocument(info).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
