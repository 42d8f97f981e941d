/*
 * Paths and texts are packed end to end in one byte buffer, and rows keep offsets into it rather
 * than pointers, because appending may move the buffer.
 */
#include "LeafRowBatch.h"

void LeafRowBatch::appendText(QByteArrayView relativePath, QByteArrayView text)
{
    Row row;
    row.pathSize = relativePath.size();
    row.pathStart = appendBytes(relativePath);
    row.textSize = text.size();
    row.textStart = appendBytes(text);
    m_rows.push_back(row);
}

void LeafRowBatch::appendNumber(QByteArrayView relativePath, Type type, qint64 integer, double real)
{
    Row row;
    row.pathSize = relativePath.size();
    row.pathStart = appendBytes(relativePath);
    row.type = type;
    row.integer = integer;
    row.real = real;
    m_rows.push_back(row);
}

QByteArrayView LeafRowBatch::relativePath(qsizetype index) const
{
    const Row &row = m_rows[size_t(index)];
    // The view points into the shared buffer, so it holds only until the next append or clear().
    return QByteArrayView(m_bytes).sliced(row.pathStart, row.pathSize);
}

qsizetype LeafRowBatch::appendBytes(QByteArrayView bytes)
{
    const qsizetype start = m_bytes.size();
    m_bytes.append(bytes);
    return start;
}

void LeafRowBatch::clear()
{
    // resize(0) keeps the allocation, which QByteArray::clear() would give up.
    m_bytes.resize(0);
    m_rows.clear();
    m_shareRead.reset();
}
