#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

// Takes a map node's children apart as a stream of their leaves: beginChild, then every leaf of
// that child, then endChild, child after child. A reader of many small children (a route's
// point records) picks the fields it needs as they pass, without a map built and dropped for
// each child. Keys and paths are UTF-8 and only valid during the call.
class ChildLeafReceiver
{
public:
    virtual ~ChildLeafReceiver() = default;

    virtual void beginChild(QByteArrayView key) = 0;
    // One leaf of the current child: `path` is the keys below the child joined by "/", empty
    // when the child is a leaf itself. A text leaf is a QString; see DataSnapshot for the rest.
    virtual void leaf(QByteArrayView path, const QVariant &value) = 0;
    virtual void endChild() = 0;
    // A whole child from a source that holds it in memory already; by default taken apart into
    // its leaves as above. A receiver that reads whole values faster takes them as they are.
    virtual void child(const QString &key, const QVariant &value);
};
