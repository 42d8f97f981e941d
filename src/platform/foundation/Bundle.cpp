/*
 * Serves strings and colours from tables filled when the single instance is built, and looks up
 * files and images on each call. The instance is built on first use, which must come after the
 * application object exists: before that the data search has no folders, and the missing string
 * table stops the program.
 */
#include "Bundle.h"

#include "DataSearchPath.h"
#include "PackagingFault.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {
// A file that cannot be opened and one that is not a JSON object both give an empty object, so
// callers see no entries, not an error.
QJsonObject readJsonResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
}

Bundle &Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle()
{
    setLanguage(QLocale::system().language() == QLocale::Turkish ? QStringLiteral("tr") : QStringLiteral("en"));
    loadColors();
}

QString Bundle::pathForResource(const QString &name, const QString &type) const
{
    // Animations and configuration are built into the program; fonts and drives are installed beside it.
    static const QStringList builtIn = {QStringLiteral("animations"), QStringLiteral("config")};
    static const QStringList installed = {QStringLiteral("fonts"), QStringLiteral("drives")};
    const QString file = QStringLiteral("%1.%2").arg(name, type);
    // The built-in folders win over the installed ones. For "demo" and "json" the order is
    // :/animations/demo.json, :/config/demo.json, then fonts/demo.json and drives/demo.json in the
    // data folders.
    for (const QString &folder : builtIn) {
        const QString path = QStringLiteral(":/%1/%2").arg(folder, file);
        if (QFile::exists(path))
            return path;
    }
    for (const QString &folder : installed) {
        const QString path = DataSearchPath::find(folder + QLatin1Char('/') + file);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void Bundle::setLanguage(const QString &language)
{
    m_language = language;
    // Without the clearing, a key absent from the new table would keep the previous language's
    // text and not fall back to the key.
    m_strings.clear();
    const QString tableName = QStringLiteral("strings/%1.json").arg(language);
    const QString tablePath = DataSearchPath::find(tableName);
    if (tablePath.isEmpty())
        PackagingFault::stop(QStringLiteral("string table \"%1\" is missing from %2")
                                 .arg(tableName, DataSearchPath::folders().join(QStringLiteral(", "))));
    const QJsonObject table = readJsonResource(tablePath);
    for (auto it = table.begin(); it != table.end(); ++it)
        m_strings.insert(it.key(), it.value().toString());
}

QString Bundle::localizedString(const QString &key) const
{
    return m_strings.value(key, key);
}

void Bundle::loadColors()
{
    const QJsonObject colors = readJsonResource(QStringLiteral(":/colors/colors.json"));
    for (auto it = colors.begin(); it != colors.end(); ++it)
        m_colors.insert(it.key(), QColor(it.value().toString()));
}

QColor Bundle::color(const QString &name) const
{
    auto it = m_colors.constFind(name);
    // stop() does not return, so the iterator is valid when it is dereferenced below.
    if (it == m_colors.constEnd())
        PackagingFault::stop(QStringLiteral("colour asset \"%1\" is missing").arg(name));
    return *it;
}

QUrl Bundle::imageUrl(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const QString path = QStringLiteral(":/images/%1.svg").arg(name);
    // QFile wants the ":/" form and a URL the "qrc:/" form, so ":/images/ic_start.svg" is returned
    // as "qrc:/images/ic_start.svg".
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}
