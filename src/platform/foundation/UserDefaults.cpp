#include "UserDefaults.h"

#include "DataDirectory.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <map>
#include <memory>

namespace {
const char *typeName(UserDefaults::Type type)
{
    switch (type) {
    case UserDefaults::Type::Text: return "text";
    case UserDefaults::Type::Integer: return "integer";
    case UserDefaults::Type::Double: return "double";
    case UserDefaults::Type::Boolean: return "boolean";
    }
    return "";
}

std::optional<UserDefaults::Type> typeFromName(const QString &name)
{
    for (auto type : {UserDefaults::Type::Text, UserDefaults::Type::Integer, UserDefaults::Type::Double,
                      UserDefaults::Type::Boolean}) {
        if (name == QLatin1String(typeName(type)))
            return type;
    }
    return std::nullopt;
}

std::optional<QVariant> decodeValue(UserDefaults::Type type, const QJsonValue &json)
{
    switch (type) {
    case UserDefaults::Type::Text:
        return json.isString() ? std::optional<QVariant>(json.toString()) : std::nullopt;
    case UserDefaults::Type::Integer:
        return json.isDouble() ? std::optional<QVariant>(qint64(json.toDouble())) : std::nullopt;
    case UserDefaults::Type::Double:
        return json.isDouble() ? std::optional<QVariant>(json.toDouble()) : std::nullopt;
    case UserDefaults::Type::Boolean:
        return json.isBool() ? std::optional<QVariant>(json.toBool()) : std::nullopt;
    }
    return std::nullopt;
}
}

UserDefaults &UserDefaults::standard()
{
    // One instance per data directory, so a test or command that moves the directory gets its own.
    static std::map<QString, std::unique_ptr<UserDefaults>> byDirectory;
    const QString file = DataDirectory::filePath(QStringLiteral("defaults.json"));
    auto &slot = byDirectory[file];
    if (!slot)
        slot = std::make_unique<UserDefaults>(file);
    return *slot;
}

UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath))
{
    load();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_entries.contains(key);
}

std::optional<QVariant> UserDefaults::valueOf(const QString &key, Type type) const
{
    auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || it->type != type)
        return std::nullopt;
    return it->value;
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    auto value = valueOf(key, Type::Text);
    return value ? std::optional(value->toString()) : std::nullopt;
}

std::optional<qint64> UserDefaults::integer(const QString &key) const
{
    auto value = valueOf(key, Type::Integer);
    return value ? std::optional(value->toLongLong()) : std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString &key) const
{
    auto value = valueOf(key, Type::Double);
    return value ? std::optional(value->toDouble()) : std::nullopt;
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    auto value = valueOf(key, Type::Boolean);
    return value ? std::optional(value->toBool()) : std::nullopt;
}

void UserDefaults::setString(const QString &key, const QString &value) { set(key, Type::Text, value); }
void UserDefaults::setInteger(const QString &key, qint64 value) { set(key, Type::Integer, value); }
void UserDefaults::setDouble(const QString &key, double value) { set(key, Type::Double, value); }
void UserDefaults::setBool(const QString &key, bool value) { set(key, Type::Boolean, value); }

void UserDefaults::remove(const QString &key)
{
    if (m_entries.remove(key))
        save();
}

void UserDefaults::set(const QString &key, Type type, QVariant value)
{
    m_entries.insert(key, Entry{type, std::move(value)});
    save();
}

void UserDefaults::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QJsonParseError error{};
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString aside = m_filePath + QStringLiteral(".corrupt-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::rename(m_filePath, aside);
        qWarning("User defaults at %s are unreadable; moved aside to %s and starting empty.",
                 qPrintable(m_filePath), qPrintable(aside));
        return;
    }
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        auto type = typeFromName(entry.value(QStringLiteral("type")).toString());
        auto value = type ? decodeValue(*type, entry.value(QStringLiteral("value"))) : std::nullopt;
        if (!value) {
            qWarning("User defaults: skipping unreadable entry %s.", qPrintable(it.key()));
            continue;
        }
        m_entries.insert(it.key(), Entry{*type, *value});
    }
}

void UserDefaults::save() const
{
    QJsonObject root;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        root.insert(it.key(), QJsonObject{{QStringLiteral("type"), QLatin1String(typeName(it->type))},
                                          {QStringLiteral("value"), QJsonValue::fromVariant(it->value)}});
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("User defaults: cannot write %s: %s", qPrintable(m_filePath), qPrintable(file.errorString()));
        return;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit())
        qWarning("User defaults: cannot replace %s: %s", qPrintable(m_filePath), qPrintable(file.errorString()));
}
