#pragma once

#include <QString>

class DatabaseReference;
class UserDefaults;

// The key of this installation's node in the database: generated once on the device by the
// database's new-child-key operation, kept in the user defaults under "childByAutoId", and held
// as one process-wide text from the launch on (empty before).
class InstallKey
{
public:
    static const QString &value();
    // Reads the stored key; when damage lost it, recovers and stores it again
    // (InstallKeyRecovery; from the database only when `rootIsOnThisDevice`); otherwise
    // generates, stores and returns a new one. No database write.
    static QString obtain(UserDefaults &defaults, const DatabaseReference &root, bool rootIsOnThisDevice = false);
    static void assign(const QString &key);
};
