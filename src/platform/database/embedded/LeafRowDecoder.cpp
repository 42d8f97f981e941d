#include "LeafRowDecoder.h"

#include <algorithm>

void LeafRowDecoder::decode(const LeafRowBatch &batch)
{
    for (qsizetype row = 0; row < batch.size(); ++row) {
        const QByteArrayView relative = batch.relativePath(row);
        const qsizetype slash = relative.indexOf('/');
        const QByteArrayView key = slash < 0 ? relative : relative.first(slash);
        if (!m_inChild || key != QByteArrayView(m_childKey)) {
            if (m_inChild)
                m_receiver.endChild();
            m_childKey.resize(key.size());
            std::copy(key.begin(), key.end(), m_childKey.begin());
            m_inChild = true;
            m_receiver.beginChild(key);
        }
        m_receiver.leaf(slash < 0 ? QByteArrayView() : relative.sliced(slash + 1), batch.value(row, m_texts));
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
