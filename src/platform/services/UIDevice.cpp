/*
 * Tells tablet from phone by the screen's size and keeps one identifier per installation in a JSON
 * file. identifierForVendor reads the file on each call and makes a new identifier only when the
 * file is absent or was moved aside as damaged. A new one is returned only once it has been
 * stored.
 */
#include "UIDevice.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/ui/UIScreen.h"

#include <QDateTime>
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

bool isIdentifier(const QString &text)
{
    // QUuid also parses other spellings, such as the 38 characters with braces, so the length is
    // checked too. A failed parse gives the null UUID.
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

// Moves a state file that does not hold an identifier out of the way, so that the new one made
// in its place never hides that the old one was lost.
bool setAside()
{
    // The milliseconds keep the names of several damaged files apart; QFile::rename does not
    // overwrite an existing file.
    const QString aside =
        stateFile() + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!QFile::rename(stateFile(), aside)) {
        qWarning("The device identifier file %s is damaged and cannot be moved aside; no identifier is made.",
                 qPrintable(stateFile()));
        return false;
    }
    qWarning("The device identifier file %s is damaged; moved aside to %s and a new identifier is made.",
             qPrintable(stateFile()), qPrintable(aside));
    return true;
}

struct StoredIdentifier
{
    std::optional<QString> identifier;
    bool mayMakeOne = true; // false when a file that might hold it is still in the way
};

StoredIdentifier storedIdentifier()
{
    QFile file(stateFile());
    if (!file.exists())
        return {};
    // An unreadable file may still hold a good identifier, so it is neither moved nor replaced,
    // and a later call can try again.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The device identifier file %s cannot be read: %s", qPrintable(stateFile()),
                 qPrintable(file.errorString()));
        return {std::nullopt, false};
    }
    const QString text = QJsonDocument::fromJson(file.readAll()).object().value(IdentifierKey).toString();
    if (isIdentifier(text))
        return {text};
    return {std::nullopt, setAside()};
}

bool store(const QString &identifier)
{
    // QSaveFile replaces the old file only on commit, so a failed write leaves no half-written
    // identifier behind.
    QSaveFile file(stateFile());
    return file.open(QIODevice::WriteOnly)
           && file.write(QJsonDocument(QJsonObject{{IdentifierKey, identifier}}).toJson()) > 0 && file.commit();
}
}

std::optional<QString> UIDevice::identifierForVendor()
{
    const StoredIdentifier stored = storedIdentifier();
    if (stored.identifier || !stored.mayMakeOne)
        return stored.identifier;
    // Without braces the text has the 36 characters isIdentifier demands; with them the next read
    // would take the file for damaged.
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!store(made))
        return std::nullopt;
    return made;
}

UIDevice::Idiom UIDevice::userInterfaceIdiom()
{
    const QSizeF size = UIScreen::mainScreen().bounds().size();
    // The shorter side makes rotation irrelevant: 1024 by 768 is a Pad either way up, 932 by 430 a
    // Phone.
    return std::min(size.width(), size.height()) >= TabletShorterSide ? Idiom::Pad : Idiom::Phone;
}
