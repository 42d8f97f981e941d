/*
 * Builds and recognises the store names of submitted photos; make and isFromDevice must agree on
 * the name's pattern, or a device's waiting photos go uncounted.
 */
#include "PhotoObjectName.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QStringList>

QString PhotoObjectName::make(const QString &deviceIdentifier, int randomNumber)
{
    return Folder + QStringLiteral("/%1 + %2.jpg").arg(deviceIdentifier).arg(randomNumber);
}

bool PhotoObjectName::isFromDevice(const QString &address, const QString &deviceIdentifier)
{
    // An empty identifier would search for "images/ + " and match photos from any device that had
    // none.
    if (deviceIdentifier.isEmpty())
        return false;
    // Download addresses escape the name: "images%2FD%20%2B%207.jpg" decodes to "images/D +
    // 7.jpg".
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    return decoded.contains(QStringLiteral("images/%1 + ").arg(deviceIdentifier));
}

int PhotoObjectName::drawRandomNumber()
{
    return static_cast<int>(QRandomGenerator::global()->bounded(RandomNumberCount));
}

bool PhotoObjectName::isInFolder(const QString &objectName)
{
    // "images/" also splits into two parts, the second one empty, hence the emptiness test.
    const QStringList parts = objectName.split(QLatin1Char('/'));
    return parts.size() == 2 && parts.first() == Folder && !parts.last().isEmpty() &&
           parts.last() != QLatin1String(".") && parts.last() != QLatin1String("..");
}
