#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>

// Turns UTF-8 text into QStrings, remembering the last few short ones so that a text that comes
// again shares the earlier QString instead of allocating its own. Reading a route makes the same
// keys ("Order", "Speed", ...) and many equal values ("km/h") once per record; sharing them
// saves most of the allocations of a large read.
class RecentStrings
{
public:
    QString fromUtf8(QByteArrayView utf8);

private:
    static constexpr qsizetype kMaxRememberedBytes = 24;

    struct Entry
    {
        char bytes[kMaxRememberedBytes];
        qsizetype size = -1;
        QString text;
    };

    std::array<Entry, 16> m_entries;
    std::size_t m_next = 0;
};
