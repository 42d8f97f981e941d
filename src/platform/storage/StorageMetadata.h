#pragma once

#include <QDateTime>
#include <QString>

// What the store reports about an object it holds.
struct StorageMetadata
{
    QString fullPath;      // "images/<device> + 48213.jpg"
    QString name;          // the last part of fullPath
    qint64 size = 0;       // bytes
    QDateTime timeCreated; // when this version was stored
};
