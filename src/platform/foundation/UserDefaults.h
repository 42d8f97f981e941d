#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

// Typed key-value store of the device's persistent state. Each value keeps its type: a number
// stored under a key that a screen reads as text reads as "not text". Kept as a JSON file in the
// data directory and replaced atomically on every change.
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

    QString filePath() const { return m_filePath; }

private:
    struct Entry
    {
        Type type;
        QVariant value;
    };

    std::optional<QVariant> valueOf(const QString &key, Type type) const;
    void set(const QString &key, Type type, QVariant value);
    void load();
    void save() const;

    QString m_filePath;
    QHash<QString, Entry> m_entries;
};
