/*
 * Each row's path is split into the child's key and the rest, and a change of key ends the open
 * child and begins the next. The open child carries over between decode() calls, so its rows may
 * span batches.
 */
#include "LeafRowDecoder.h"

#include "ChildKey.h"

#include <algorithm>

void LeafRowDecoder::decode(const LeafRowBatch &batch)
{
    for (qsizetype row = 0; row < batch.size(); ++row) {
        const QByteArrayView relative = batch.relativePath(row);
        const QByteArrayView key = childKeyOf(relative);
        if (!m_inChild || key != QByteArrayView(m_childKey)) {
            if (m_inChild)
                m_receiver.endChild();
            m_childKey.resize(key.size());
            std::copy(key.begin(), key.end(), m_childKey.begin());
            m_inChild = true;
            m_receiver.beginChild(key);
        }
        // A path "k" is a leaf at the child itself and is handed on with an empty path; "k/a/b"
        // becomes "a/b".
        m_receiver.leaf(key.size() == relative.size() ? QByteArrayView() : relative.sliced(key.size() + 1),
                        batch.value(row, m_texts));
    }
    if (m_progress && batch.shareRead())
        m_progress(*batch.shareRead());
}

void LeafRowDecoder::finish()
{
    if (m_inChild)
        m_receiver.endChild();
    m_inChild = false;
}
