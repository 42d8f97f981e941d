#include "PhotoObjectName.h"

#include <QRandomGenerator>
#include <QStringList>

QString PhotoObjectName::make(const QString &deviceIdentifier, int randomNumber)
{
    return Folder + QStringLiteral("/%1 + %2.jpg").arg(deviceIdentifier).arg(randomNumber);
}

int PhotoObjectName::drawRandomNumber()
{
    return static_cast<int>(QRandomGenerator::global()->bounded(RandomNumberCount));
}

bool PhotoObjectName::isInFolder(const QString &objectName)
{
    const QStringList parts = objectName.split(QLatin1Char('/'));
    return parts.size() == 2 && parts.first() == Folder && !parts.last().isEmpty() &&
           parts.last() != QLatin1String(".") && parts.last() != QLatin1String("..");
}
