#pragma once

#include <QString>

// The file-store name of a submitted photo: "images/" + the device identifier + " + " + a
// number drawn uniformly from 0 to 1 599 999 + ".jpg".
namespace PhotoObjectName {

constexpr int RandomNumberCount = 1'600'000;

QString make(const QString &deviceIdentifier, int randomNumber);
int drawRandomNumber();

// Whether the picture at `address` was sent from the device `deviceIdentifier`: its object
// name, decoded from the address (a file address or a store's download address), is one that
// `make` gives for that device.
bool isFromDevice(const QString &address, const QString &deviceIdentifier);
}
