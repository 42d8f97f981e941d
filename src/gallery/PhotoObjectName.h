#pragma once

#include <QString>

// The file-store name of a submitted photo: "images/" + the device identifier + " + " + a
// number drawn uniformly from 0 to 1 599 999 + ".jpg".
namespace PhotoObjectName {

constexpr int RandomNumberCount = 1'600'000;
// The folder of the store that holds every submitted photo.
inline const QString Folder = QStringLiteral("images");

QString make(const QString &deviceIdentifier, int randomNumber);
int drawRandomNumber();

// Whether the picture at `address` was sent from the device `deviceIdentifier`: its object
// name, decoded from the address (a file address or a store's download address), is one that
// `make` gives for that device.
bool isFromDevice(const QString &address, const QString &deviceIdentifier);
// Whether `objectName` is a file directly inside Folder ("images/x.jpg"; not "images/a/x.jpg",
// "other/x.jpg" or "images/..").
bool isInFolder(const QString &objectName);

}
