/*
 * Default behaviour for backends that do not override it: an update becomes one write per child,
 * and the sign-in calls fall back to authenticate(), which reports success without checking
 * anything.
 */
#include "DatabaseBackend.h"

#include "platform/foundation/DispatchQueue.h"

#include <memory>

void DatabaseBackend::update(const DatabasePath &path, const QVariantMap &children, WriteCompletion done)
{
    // Without children no write would ever answer, so the completion is queued here.
    if (children.isEmpty()) {
        DispatchQueue::main().async([done] { done(std::nullopt); });
        return;
    }
    // Reports the first failure, once the last child has been answered.
    struct Outcome
    {
        qsizetype remaining;
        std::optional<DatabaseError> firstError;
    };
    // The count is complete before the first write, so an early answer cannot finish the update.
    // With three children and the second failing, it runs 3, 2, 1, 0 and done gets that second
    // error; the other writes still stand.
    auto outcome = std::make_shared<Outcome>(Outcome{children.size(), std::nullopt});
    for (auto [childPath, value] : children.asKeyValueRange()) {
        write(path.child(childPath), value, [outcome, done](std::optional<DatabaseError> error) {
            if (error && !outcome->firstError)
                outcome->firstError = error;
            if (--outcome->remaining == 0 && done)
                done(outcome->firstError);
        });
    }
}

void DatabaseBackend::authenticate(const QString &, WriteCompletion done)
{
    DispatchQueue::main().async([done] { done(std::nullopt); });
}

void DatabaseBackend::requireSignIn(std::function<void()>) {}

void DatabaseBackend::signIn(const SignedInIdentity &identity, WriteCompletion done)
{
    // Only the credential is passed on.
    authenticate(identity.credential, std::move(done));
}
