#pragma once

#include <QByteArrayView>

// The child's key that a path below a node ("key" or "key/more/keys", relative to the node)
// begins with.
inline QByteArrayView childKeyOf(QByteArrayView relativePath)
{
    const qsizetype slash = relativePath.indexOf('/');
    return slash < 0 ? relativePath : relativePath.first(slash);
}
