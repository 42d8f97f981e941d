/*
 * Keeps the times at which the review prompt was shown in a JSON file and answers from them
 * whether another may be shown. The constructor reads the file once; after that the list in memory
 * counts, and recording writes it back whole. Asking records nothing, so a caller asks first and
 * records when it shows the prompt.
 */
#include "ReviewPromptLimit.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DurableFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString ShownKey = QStringLiteral("reviewPromptsShown");
}

ReviewPromptLimit ReviewPromptLimit::forDataDirectory()
{
    return ReviewPromptLimit(DataDirectory::filePath(QStringLiteral("platform-review.json")));
}

ReviewPromptLimit::ReviewPromptLimit(QString filePath) : m_filePath(std::move(filePath))
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A file that is not JSON or lacks the key gives an empty array here, so the count starts from
    // nothing.
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value(ShownKey).toArray()) {
        const QDateTime shown = QDateTime::fromString(value.toString(), Qt::ISODate);
        if (shown.isValid())
            m_shown.append(shown);
    }
}

QList<QDateTime> ReviewPromptLimit::shownWithinPeriod(const QDateTime &now) const
{
    const QDateTime start = now.addDays(-PeriodDays);
    QList<QDateTime> within;
    for (const QDateTime &shown : m_shown) {
        // Strictly later, so a prompt shown exactly 365 days ago no longer counts.
        if (shown > start)
            within.append(shown);
    }
    return within;
}

bool ReviewPromptLimit::allowsPromptAt(const QDateTime &now) const
{
    return shownWithinPeriod(now).size() < MaximumPrompts;
}

void ReviewPromptLimit::recordPromptAt(const QDateTime &now)
{
    m_shown = shownWithinPeriod(now);
    m_shown.append(now);
    QJsonArray stored;
    // Written in UTC, so a change of the local time zone does not shift the instant read back.
    for (const QDateTime &shown : m_shown)
        stored.append(shown.toUTC().toString(Qt::ISODate));
    if (const std::optional<QString> failure =
            DurableFile::replace(m_filePath, QJsonDocument(QJsonObject{{ShownKey, stored}}).toJson()))
        qWarning("The review prompt's count could not be kept in %s: %s", qPrintable(m_filePath), qPrintable(*failure));
}
