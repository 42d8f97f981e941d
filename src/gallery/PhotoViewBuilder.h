#pragma once

#include <QString>

class PhotoViewViewController;

struct PhotoViewBuilder
{
    // `databaseURL`: the photo screens' database setting.
    static PhotoViewViewController *make(const QString &databaseURL);
};
