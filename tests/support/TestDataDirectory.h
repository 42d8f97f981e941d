#pragma once

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/PackagingFault.h"

#include <QTemporaryDir>
#include <stdexcept>

// A fresh data directory for one test; packaging faults throw instead of ending the process.
struct TestDataDirectory
{
    TestDataDirectory()
    {
        DataDirectory::setPath(dir.path());
        PackagingFault::setHandler([](const QString &message) { throw std::runtime_error(message.toStdString()); });
    }

    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};
