/*
 * Moves the disk work of a pending write queue onto a worker thread. Callers post jobs and return
 * at once, a new write with an id from a counter; the worker takes the jobs in batches, opens the
 * file with the first and stores the rest of a batch in one transaction. The map from those ids to
 * table rows belongs to the worker, and what the file held crosses to the caller once, through a
 * promise. Writes that could not be stored are reported back on the main queue.
 */
#include "BackgroundWriteQueue.h"

#include "platform/foundation/DispatchQueue.h"

BackgroundWriteQueue::BackgroundWriteQueue(const QString &filePath, const QString &databaseAddress, Failure failed)
    : m_contents(m_opened.get_future()), m_failed(std::move(failed)),
      m_worker([this](std::vector<Job> &jobs) { handle(jobs); })
{
    // Posted before a caller can post anything, so the open is the front job of the first batch,
    // the one position where handle looks for it.
    m_worker.post(Open{filePath, databaseAddress});
}

BackgroundWriteQueue::~BackgroundWriteQueue()
{
    *m_alive = false;
}

BackgroundWriteQueue::Contents BackgroundWriteQueue::takeContents()
{
    return m_contents.get();
}

qint64 BackgroundWriteQueue::append(Action action, const DatabasePath &path, const QVariant &value)
{
    const qint64 id = m_nextId++;
    m_worker.post(Append{id, Entry{0, action, path, value}});
    return id;
}

void BackgroundWriteQueue::remove(qint64 id)
{
    m_worker.post(Remove{id});
}

void BackgroundWriteQueue::settle(qint64 id, const DatabasePath &path)
{
    m_worker.post(Settle{id, path});
}

void BackgroundWriteQueue::waitUntilStored()
{
    m_worker.waitUntilIdle();
}

void BackgroundWriteQueue::open(const Open &job)
{
    Contents contents;
    // The error is kept as well as handed over: handle then fails later appends with it instead of
    // touching the queue.
    contents.error = m_openError = m_queue.open(job.filePath, job.databaseAddress);
    if (!contents.error) {
        qint64 id = 0;
        for (Entry entry : m_queue.lastStoredChildren()) {
            // With 2 last stored children and 3 queued writes, the children get ids 1 and 2 and
            // the writes 3 to 5. The writes alone enter m_rows, as they can still be removed or
            // settled.
            entry.id = ++id;
            contents.lastStored.append(std::move(entry));
        }
        for (Entry entry : m_queue.entries()) {
            m_rows.insert(++id, entry.id);
            entry.id = id;
            contents.queued.append(std::move(entry));
        }
    }
    m_opened.set_value(std::move(contents));
}

std::optional<qint64> BackgroundWriteQueue::rowOf(qint64 id)
{
    const auto row = m_rows.constFind(id);
    if (row == m_rows.cend())
        return std::nullopt; // its append failed and was reported
    const qint64 found = *row;
    m_rows.erase(row);
    return found;
}

// Everything that queued up meanwhile goes in one transaction: one sync of the disk for many
// points. A transaction that cannot be made durable fails the writes it would have stored; the
// answers it held stay queued and are sent again with the next start, which stores them again.
void BackgroundWriteQueue::handle(std::vector<Job> &jobs)
{
    if (const Open *job = std::get_if<Open>(&jobs.front())) {
        open(*job);
        jobs.erase(jobs.begin());
        // Writes may already have queued up behind the open; they are stored in this same call.
        if (jobs.empty())
            return;
    }
    QList<qint64> appended;
    std::optional<DatabaseError> failure = m_openError;
    if (!failure && !m_queue.begin())
        failure = m_queue.failure(QStringLiteral("store writes in the queue"));
    for (Job &job : jobs) {
        if (Append *append = std::get_if<Append>(&job)) {
            DatabaseError error;
            const std::optional<qint64> row =
                failure ? std::nullopt : m_queue.append(append->entry.action, append->entry.path, append->entry.value, &error);
            if (row) {
                m_rows.insert(append->id, *row);
                appended.append(append->id);
            } else {
                // A failure of the whole batch takes precedence over the error of this one append.
                reportFailures({append->id}, failure.value_or(error));
            }
        } else if (const Remove *remove = std::get_if<Remove>(&job)) {
            if (const std::optional<qint64> row = rowOf(remove->id); row && !failure)
                m_queue.remove(*row);
        } else if (const Settle *settle = std::get_if<Settle>(&job)) {
            if (const std::optional<qint64> row = rowOf(settle->id); row && !failure)
                m_queue.settle(*row, settle->path);
        }
    }
    if (!failure && !m_queue.commit()) {
        // The rollback took these rows back, so their ids must no longer lead to a row when a
        // later remove or settle names them.
        for (qint64 id : appended)
            m_rows.remove(id);
        reportFailures(appended, m_queue.failure(QStringLiteral("store writes in the queue")));
    }
}

void BackgroundWriteQueue::reportFailures(const QList<qint64> &ids, const DatabaseError &error)
{
    if (ids.isEmpty())
        return;
    // The callback, ids and error are copied because the queue may be gone when this runs; the
    // weak pointer then no longer locks and nothing is reported.
    DispatchQueue::main().async([alive = std::weak_ptr(m_alive), failed = m_failed, ids, error] {
        if (!alive.lock())
            return;
        for (qint64 id : ids)
            failed(id, error);
    });
}
