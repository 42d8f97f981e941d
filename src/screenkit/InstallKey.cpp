/*
 * Finds or makes the key of this installation's database node and keeps one for the whole process;
 * obtain() leaves the kept key alone, so value() stays empty until assign() is given the result.
 */
#include "InstallKey.h"

#include "InstallKeyRecovery.h"
#include "screenkit/StoredNames.h"
#include "platform/database/DatabaseReference.h"
#include "platform/foundation/UserDefaults.h"

namespace {
QString &current()
{
    static QString key;
    return key;
}
}

const QString &InstallKey::value()
{
    return current();
}

void InstallKey::assign(const QString &key)
{
    current() = key;
}

QString InstallKey::obtain(UserDefaults &defaults, const DatabaseReference &root, bool rootIsOnThisDevice)
{
    const QString defaultsKey = DefaultsKeys::Install;
    if (auto stored = defaults.string(defaultsKey))
        return *stored;
    if (auto recovered = InstallKeyRecovery::recover(defaults, root, rootIsOnThisDevice)) {
        // Storing it again lets the next launch read it from the defaults and skip the recovery.
        defaults.setString(defaultsKey, *recovered);
        return *recovered;
    }
    const QString generated = root.childByAutoId().key();
    defaults.setString(defaultsKey, generated);
    return generated;
}
