#pragma once

#include <QString>

// The file-store name of a submitted photo: "images/" + the device identifier + " + " + a
// number drawn uniformly from 0 to 1 599 999 + ".jpg".
namespace PhotoObjectName {

constexpr int RandomNumberCount = 1'600'000;

QString make(const QString &deviceIdentifier, int randomNumber);
int drawRandomNumber();

}
