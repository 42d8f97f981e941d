#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

// Typed key-value store of the device's persistent state. Each value keeps its type: a number
// stored under a key that a screen reads as text reads as "not text". Kept as a JSON file in the
// data directory, replaced durably on every change (DurableFile): a failed write keeps the last
// good file, and the file it replaced stays beside it as the previous copy. A damaged file
// starts empty and is moved aside; an entry of the wrong shape reads as absent, for its key only.
class UserDefaults
{
public:
    enum class Type { Text, Integer, Double, Boolean };

    // The defaults of the current data directory.
    static UserDefaults &standard();

    explicit UserDefaults(QString filePath);

    bool contains(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setInteger(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setBool(const QString &key, bool value);
    void remove(const QString &key);

    // Whether the value under `key` was lost to damage: the file was unreadable (or missing
    // while its previous copy was there) or this entry had the wrong shape.
    bool isDamaged(const QString &key) const;
    // The text under `key` in the previous copy of the file, if it holds one.
    std::optional<QString> previousString(const QString &key) const;

    // Why the values held now are not what the file holds: the reason the last save failed,
    // until a later one succeeds. Nothing when every change is stored.
    std::optional<QString> unsavedChanges() const { return m_unsavedReason; }

    QString filePath() const { return m_filePath; }

private:
    struct Entry
    {
        Type type;
        QVariant value;
    };

    std::optional<QVariant> valueOf(const QString &key, Type type) const;
    QString previousCopyPath() const;
    void set(const QString &key, Type type, QVariant value);
    void load();
    void save() const;

    QString m_filePath;
    QHash<QString, Entry> m_entries;
    bool m_fileDamaged = false;
    mutable bool m_fileOnDiskIsGood = true;
    mutable std::optional<QString> m_unsavedReason;
    QStringList m_damagedKeys;
};
