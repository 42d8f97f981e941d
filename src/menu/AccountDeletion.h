#pragma once

#include "platform/database/DatabaseReference.h"

// "Delete Account": the app has no accounts to sign up for, only this installation's node in the
// database (root / InstallKey, which holds every recorded route). Deleting it removes all the
// app stored for this device; the photos sent to the shared gallery are not under it and stay.
// On a hosted database the menu then gives up the installation's anonymous sign-in too
// (MenuContext::deleteIdentity).
namespace AccountDeletion {
// Removes root / `installKey` and its subtree; the completion runs once, on the main queue.
// An empty key is refused: it would address the whole database.
void deleteInstallationData(const DatabaseReference &root, const QString &installKey,
                            DatabaseReference::Completion completion);
}
