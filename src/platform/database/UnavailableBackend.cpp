/*
 * Each failure is delivered from a block on the main queue that carries its own copy of the
 * reason, so it comes after the call has returned and does not need the backend to be alive.
 */
#include "UnavailableBackend.h"

#include "platform/foundation/DispatchQueue.h"

void UnavailableBackend::write(const DatabasePath &, const QVariant &, WriteCompletion done)
{
    DispatchQueue::main().async([done = std::move(done), reason = m_reason] { if (done) done(reason); });
}

void UnavailableBackend::read(const DatabasePath &, ValueHandler, ErrorHandler onError)
{
    DispatchQueue::main().async([onError = std::move(onError), reason = m_reason] { if (onError) onError(reason); });
}

void UnavailableBackend::startObserving(ObserverId id, const DatabasePath &, ValueHandler, ErrorHandler onError)
{
    m_liveObservers->insert(id);
    DispatchQueue::main().async([id, live = m_liveObservers, onError = std::move(onError), reason = m_reason] {
        // remove() is true only while the id is still listed, so an observation stopped before
        // this block runs hears nothing.
        if (live->remove(id) && onError)
            onError(reason);
    });
}

void UnavailableBackend::stopObserving(ObserverId id)
{
    m_liveObservers->remove(id);
}
