/*
 * Loads each packaged .ttf from the main bundle, checks that Qt can parse it as a font, and hands
 * its raw bytes to the shared font manager. registerOnce() is the entry point and takes the names
 * from fontNames() in list order.
 */
#include "FontRegistration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataSearchPath.h"
#include "platform/foundation/FontManager.h"
#include "platform/foundation/PackagingFault.h"

#include <QFile>
#include <QRawFont>

namespace {
void registerFont(const QString &name)
{
    const QString path = Bundle::main().pathForResource(name, QStringLiteral("ttf"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        PackagingFault::stop(QStringLiteral("font \"%1.ttf\" is missing from %2")
                                 .arg(name, DataSearchPath::folders().join(QStringLiteral(", "))));
    const QByteArray data = file.readAll();
    // The size 12 serves only this check: the raw font is dropped at once, and the file's bytes
    // are what gets registered.
    if (!QRawFont(data, 12).isValid())
        PackagingFault::stop(QStringLiteral("font \"%1.ttf\" is not a font").arg(name));
    if (!FontManager::shared().registerGraphicsFont(data))
        qWarning("%s", FontRegistration::RefusedMessage);
}
}

const QStringList &FontRegistration::fontNames()
{
    // The screens' condensed font registers last, after the six of the original set.
    static const QStringList names = {
        QStringLiteral("Rubik-Bold"),     QStringLiteral("Rubik-Light"),     QStringLiteral("Rubik-Medium"),
        QStringLiteral("Rubik-Regular"),  QStringLiteral("Technology-Bold"), QStringLiteral("Technology"),
        QStringLiteral("EncodeSansCondensed-SemiBold"),
    };
    return names;
}

void FontRegistration::registerOnce()
{
    static bool done = false;
    if (done)
        return;
    // Set before the loop, so a call made while the fonts are being registered returns at once.
    done = true;
    for (const QString &name : fontNames())
        registerFont(name);
}
