#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <optional>
#include <vector>

// Stored leaves copied out of SQLite's row buffers (which last only until the next step), so
// that another thread can take them apart: each leaf's path relative to the node read and its
// value, texts in one shared buffer.
class LeafRowBatch
{
public:
    // Unknown: a stored type this version does not know, read as null.
    enum class Type { Text, Integer, Real, Boolean, Unknown };

    void appendText(QByteArrayView relativePath, QByteArrayView text);
    void appendNumber(QByteArrayView relativePath, Type type, qint64 integer, double real);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    // Empty again, keeping the memory for the next rows.
    void clear();
    // How much of the whole read lies behind this batch's last row (0 to 1), once it is handed on.
    void setShareRead(double share) { m_shareRead = share; }
    std::optional<double> shareRead() const { return m_shareRead; }
    QByteArrayView relativePath(qsizetype row) const;
    // The leaf's value; `texts` turns text bytes into QStrings.
    template<typename Texts>
    QVariant value(qsizetype row, Texts &texts) const;

private:
    struct Row
    {
        qsizetype pathStart = 0;
        qsizetype pathSize = 0;
        Type type = Type::Text;
        qsizetype textStart = 0;
        qsizetype textSize = 0;
        qint64 integer = 0;
        double real = 0;
    };

    qsizetype appendBytes(QByteArrayView bytes);

    QByteArray m_bytes;
    std::vector<Row> m_rows;
    std::optional<double> m_shareRead;
};

template<typename Texts>
QVariant LeafRowBatch::value(qsizetype index, Texts &texts) const
{
    const Row &row = m_rows[size_t(index)];
    switch (row.type) {
    case Type::Text: return texts.fromUtf8(QByteArrayView(m_bytes).sliced(row.textStart, row.textSize));
    case Type::Integer: return row.integer;
    case Type::Real: return row.real;
    case Type::Boolean: return row.integer != 0;
    case Type::Unknown: break;
    }
    return {};
}
