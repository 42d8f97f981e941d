#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The process's font registry. Like a platform font manager it refuses data that is not a
// font, and a font (by full name) that this process has already registered.
class FontManager
{
public:
    static FontManager &shared();

    bool registerGraphicsFont(const QByteArray &data);

private:
    QSet<QString> m_registered;
};
