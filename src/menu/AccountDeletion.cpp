/*
 * Removes one installation's node from the database and reports the result through the completion.
 */
#include "AccountDeletion.h"

#include "platform/foundation/DispatchQueue.h"

namespace AccountDeletion {
void deleteInstallationData(const DatabaseReference &root, const QString &installKey,
                            DatabaseReference::Completion completion)
{
    if (installKey.isEmpty()) {
        // Queued, so a refusal does not run the completion inside this call.
        DispatchQueue::main().async([completion] {
            completion(DatabaseError{DatabaseError::Kind::InvalidPath, QStringLiteral("this installation has no key")});
        });
        return;
    }
    root.child(installKey).removeValue(std::move(completion));
}
}
