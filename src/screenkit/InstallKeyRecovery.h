#pragma once

#include <QString>
#include <optional>

class DatabaseReference;
class UserDefaults;

// Finds the install key again when the user defaults lost it (to damage, or with the file and
// its copy removed), so that the routes recorded under it stay listed: first from the previous
// copy of the defaults file, then, when the database lives on this device (and so holds only
// this installation's routes), from the install key node that holds routes. Logs what it
// recovered, or that a key lost to damage could not be.
class InstallKeyRecovery
{
public:
    // Nothing on a first launch (no key anywhere) or when the key cannot be found.
    static std::optional<QString> recover(const UserDefaults &defaults, const DatabaseReference &root,
                                          bool rootIsOnThisDevice);

private:
    // The install key node with the newest route; several such nodes are logged.
    static std::optional<QString> fromDatabase(const DatabaseReference &root);
};
