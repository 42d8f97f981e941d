#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QUrl>

// The app's packaged resources: colour and image assets, animations, storyboards and
// configuration built into the program (Qt resource system), and the localisation tables,
// fonts and demo drive installed beside it (DataSearchPath).
class Bundle
{
public:
    static Bundle &main();

    // Path of a resource "name.type", or empty when the package lacks it.
    QString pathForResource(const QString &name, const QString &type) const;

    // The text of `key` in the table of the system language (English or Turkish); the key
    // itself when the table has no entry.
    QString localizedString(const QString &key) const;
    // Language code of the table in use ("en" or "tr"); tests may switch it.
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

    // A colour asset; a missing one is a packaging fault.
    QColor color(const QString &name) const;
    bool hasColor(const QString &name) const { return m_colors.contains(name); }

    // An image asset ("ic_start") as an address a renderer can load; empty when missing.
    QUrl imageUrl(const QString &name) const;

private:
    Bundle();
    void loadColors();

    QString m_language;
    QHash<QString, QString> m_strings;
    QHash<QString, QColor> m_colors;
};

// Shorthand for screens: the localised text of a key.
inline QString localized(const QString &key)
{
    return Bundle::main().localizedString(key);
}
