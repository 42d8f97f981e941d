#pragma once

#include <QString>

class AddPhotoViewController;

struct AddPhotoBuilder
{
    // `databaseURL`: the photo screens' database setting.
    static AddPhotoViewController *make(const QString &databaseURL);
};
