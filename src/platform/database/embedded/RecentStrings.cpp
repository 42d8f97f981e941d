/*
 * Short texts are looked up by their bytes in sixteen slots that are refilled in turn, so the text
 * stored longest ago gives way first, even if it was used lately.
 */
#include "RecentStrings.h"

#include <cstring>

QString RecentStrings::fromUtf8(QByteArrayView utf8)
{
    if (utf8.size() > kMaxRememberedBytes)
        return QString::fromUtf8(utf8);
    for (const Entry &entry : m_entries) {
        // An unused slot has size -1, so not even an empty text matches it.
        if (entry.size == utf8.size() && std::memcmp(entry.bytes, utf8.data(), utf8.size()) == 0)
            return entry.text;
    }
    Entry &entry = m_entries[m_next];
    m_next = (m_next + 1) % m_entries.size();
    std::memcpy(entry.bytes, utf8.data(), utf8.size());
    entry.size = utf8.size();
    entry.text = QString::fromUtf8(utf8);
    return entry.text;
}
