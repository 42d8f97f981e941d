#pragma once

#include "LiveImage.h"

#include "platform/database/DataSnapshot.h"

#include <QList>

// What the gallery shows of one delivery of "Live": the records that parse, newest first
// (records with the same time keep the database's order; records without a time come last),
// of which only the approved ones (approve of at least 1).
namespace GalleryList {

QList<LiveImage> records(const DataSnapshot &live);
QList<LiveImage> newestFirst(QList<LiveImage> records);
QList<LiveImage> approved(const QList<LiveImage> &records);
// How many of the records are photos sent from this device that wait for approval.
int waitingFromDevice(const QList<LiveImage> &records, const QString &deviceIdentifier);
}
