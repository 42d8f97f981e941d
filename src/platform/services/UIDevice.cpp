#include "UIDevice.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/ui/UIScreen.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

namespace {
constexpr double TabletShorterSide = 768;
const QString IdentifierKey = QStringLiteral("identifierForVendor");

QString stateFile()
{
    return DataDirectory::filePath(QStringLiteral("platform-device.json"));
}

std::optional<QString> storedIdentifier()
{
    QFile file(stateFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QJsonDocument::fromJson(file.readAll()).object().value(IdentifierKey).toString();
    if (QUuid::fromString(text).isNull() || text.size() != 36)
        return std::nullopt;
    return text;
}

bool store(const QString &identifier)
{
    QSaveFile file(stateFile());
    return file.open(QIODevice::WriteOnly)
           && file.write(QJsonDocument(QJsonObject{{IdentifierKey, identifier}}).toJson()) > 0 && file.commit();
}
}

std::optional<QString> UIDevice::identifierForVendor()
{
    if (std::optional<QString> stored = storedIdentifier())
        return stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!store(made))
        return std::nullopt;
    return made;
}

UIDevice::Idiom UIDevice::userInterfaceIdiom()
{
    const QSizeF size = UIScreen::mainScreen().bounds().size();
    return std::min(size.width(), size.height()) >= TabletShorterSide ? Idiom::Pad : Idiom::Phone;
}
