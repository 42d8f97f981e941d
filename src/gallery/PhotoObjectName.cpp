#include "PhotoObjectName.h"

#include <QRandomGenerator>

QString PhotoObjectName::make(const QString &deviceIdentifier, int randomNumber)
{
    return QStringLiteral("images/%1 + %2.jpg").arg(deviceIdentifier).arg(randomNumber);
}

int PhotoObjectName::drawRandomNumber()
{
    return static_cast<int>(QRandomGenerator::global()->bounded(RandomNumberCount));
}
