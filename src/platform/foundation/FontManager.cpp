/*
 * Passes font data to Qt and remembers the full name of each font accepted, so that a repeat is
 * refused.
 */
#include "FontManager.h"

#include <QFontDatabase>
#include <QRawFont>

FontManager &FontManager::shared()
{
    static FontManager manager;
    return manager;
}

bool FontManager::registerGraphicsFont(const QByteArray &data)
{
    // The raw font serves only to check the data and read its names; the size affects neither.
    const QRawFont raw(data, 12);
    if (!raw.isValid())
        return false;
    const QString fullName = raw.familyName() + QLatin1Char(' ') + raw.styleName();
    if (m_registered.contains(fullName))
        return false;
    if (QFontDatabase::addApplicationFontFromData(data) < 0)
        return false;
    m_registered.insert(fullName);
    return true;
}
