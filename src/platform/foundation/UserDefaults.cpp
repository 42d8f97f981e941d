/*
 * Holds typed values in memory and mirrors them in a JSON file. The constructor loads the file
 * once; typed reads are then answered from memory, and a change goes through set or remove to
 * save, which rewrites the whole file and asks for the replaced one to be kept as the previous
 * copy. Two pieces of state steer the saves: whether the file on disk is fit to become that copy,
 * and why the last save failed, which makes a repeated set try again.
 */
#include "UserDefaults.h"

#include "DataDirectory.h"
#include "DurableFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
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

// Compares against the names typeName gives, so writing and reading share one table. A missing or
// unknown name gives none.
std::optional<UserDefaults::Type> typeFromName(const QString &name)
{
    for (auto type : {UserDefaults::Type::Text, UserDefaults::Type::Integer, UserDefaults::Type::Double,
                      UserDefaults::Type::Boolean}) {
        if (name == QLatin1String(typeName(type)))
            return type;
    }
    return std::nullopt;
}

// The JSON kind must fit the stored type: a number under Text or a string under Integer gives
// none. JSON has a single number kind, so an Integer is cut to its whole part and 2.7 would read
// as 2.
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

struct DecodedEntry
{
    UserDefaults::Type type;
    QVariant value;
};

// An entry is {"type": name, "value": value}; anything else reads as no entry.
std::optional<DecodedEntry> decodeEntry(const QJsonValue &json)
{
    // A value that is not an object becomes an empty one here, so its type name matches none and
    // the entry is refused below.
    const QJsonObject entry = json.toObject();
    auto type = typeFromName(entry.value(QStringLiteral("type")).toString());
    auto value = type ? decodeValue(*type, entry.value(QStringLiteral("value"))) : std::nullopt;
    if (!value)
        return std::nullopt;
    return DecodedEntry{*type, *value};
}

// The file's top-level object; none when it cannot be read or is not an object (empty,
// truncated, garbage, an array, null).
std::optional<QJsonObject> readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}
}

UserDefaults &UserDefaults::standard()
{
    // One instance per data directory, so a test or command that moves the directory gets its own.
    static std::map<QString, std::unique_ptr<UserDefaults>> byDirectory;
    const QString file = DataDirectory::filePath(QStringLiteral("defaults.json"));
    // The first call for a path makes an empty slot, which is filled below. The object stays on
    // the heap, so references already handed out remain valid when another directory is added.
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

// Types are compared and not converted: an Integer 5 is found by integer but not by string or
// doubleValue.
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
    // Removing an absent key changes nothing, so it costs no write.
    if (m_entries.remove(key))
        save();
}

void UserDefaults::set(const QString &key, Type type, QVariant value)
{
    // Each save syncs the disk: a value that is already stored costs none, unless an earlier
    // save failed and this one may now bring the file up to date.
    const auto stored = m_entries.constFind(key);
    if (stored != m_entries.cend() && stored->type == type && stored->value == value && !m_unsavedReason)
        return;
    // Memory takes the new value, and its type, before the write. If the save fails the value
    // still holds for this run, and unsavedChanges gives the reason.
    m_entries.insert(key, Entry{type, std::move(value)});
    save();
}

bool UserDefaults::isDamaged(const QString &key) const
{
    // When the whole file was lost, nobody can tell which keys it held, so the answer is true for
    // every key, even one that was never stored.
    return m_fileDamaged || m_damagedKeys.contains(key);
}

std::optional<QString> UserDefaults::previousString(const QString &key) const
{
    // Read from disk at each call, because a save may have replaced the copy since the last one.
    const auto root = readObject(previousCopyPath());
    const auto entry = root ? decodeEntry(root->value(key)) : std::nullopt;
    if (!entry || entry->type != Type::Text)
        return std::nullopt;
    return entry->value.toString();
}

QString UserDefaults::previousCopyPath() const
{
    return m_filePath + QStringLiteral(".previous");
}

void UserDefaults::load()
{
    // With neither the file nor its copy there, this is a first start: the store is empty but not
    // damaged.
    if (!QFileInfo::exists(m_filePath)) {
        // Only a save interrupted between its renames, or a removed file, leaves the copy alone.
        m_fileDamaged = QFileInfo::exists(previousCopyPath());
        if (m_fileDamaged)
            qWarning("User defaults at %s are missing but their previous copy is there.", qPrintable(m_filePath));
        return;
    }
    const auto root = readObject(m_filePath);
    if (!root) {
        m_fileDamaged = true;
        // Moved aside so that the next save does not keep the damaged file as the previous copy.
        const QString aside = m_filePath + QStringLiteral(".corrupt-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        // Cleared whether or not the rename below works. The next save then passes no copy path,
        // so the previous copy from before the damage is not asked to make way; the first save
        // that succeeds sets the flag again.
        m_fileOnDiskIsGood = false;
        if (QFile::rename(m_filePath, aside))
            qWarning("User defaults at %s are unreadable; moved aside to %s and starting empty.",
                     qPrintable(m_filePath), qPrintable(aside));
        else
            qWarning("User defaults at %s are unreadable; starting empty.", qPrintable(m_filePath));
        return;
    }
    for (auto it = root->begin(); it != root->end(); ++it) {
        auto entry = decodeEntry(it.value());
        if (!entry) {
            // The key is remembered for isDamaged, but the entry does not reach m_entries, so the
            // next save writes the file without it. The other entries still load.
            m_damagedKeys.append(it.key());
            qWarning("User defaults: the entry %s has the wrong shape; it reads as absent.", qPrintable(it.key()));
            continue;
        }
        m_entries.insert(it.key(), Entry{entry->type, entry->value});
    }
}

// Writes every entry, not just the changed one, in the shape decodeEntry reads: an Integer 5 is
// stored with type "integer" and value 5. It is const, so the state it updates about the file is
// mutable.
void UserDefaults::save() const
{
    QJsonObject root;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        root.insert(it.key(), QJsonObject{{QStringLiteral("type"), QLatin1String(typeName(it->type))},
                                          {QStringLiteral("value"), QJsonValue::fromVariant(it->value)}});
    }
    const QByteArray contents = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // A damaged file still in place must not become the previous copy.
    const QString copy = m_fileOnDiskIsGood ? previousCopyPath() : QString();
    if (auto error = DurableFile::replace(m_filePath, contents, copy)) {
        qWarning("User defaults: the change is not saved, the last saved file stays: %s", qPrintable(*error));
        m_unsavedReason = *error;
        return;
    }
    // The file on disk now holds what was written here, so the next save may keep it as the
    // previous copy.
    m_fileOnDiskIsGood = true;
    m_unsavedReason.reset();
}
