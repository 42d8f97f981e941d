#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// How often the platform shows the store's review prompt: at most three times in any 365 days
// per installation, however often the app asks. The times it was shown are kept in the
// platform's own state file in the data directory, so the limit holds across launches.
class ReviewPromptLimit
{
public:
    static constexpr int MaximumPrompts = 3;
    static constexpr int PeriodDays = 365;

    // The limit of the current data directory.
    static ReviewPromptLimit forDataDirectory();
    explicit ReviewPromptLimit(QString filePath);

    bool allowsPromptAt(const QDateTime &now) const;
    // Counts a prompt shown at `now`; times that have left the period are forgotten.
    void recordPromptAt(const QDateTime &now);

private:
    QList<QDateTime> shownWithinPeriod(const QDateTime &now) const;

    QString m_filePath;
    QList<QDateTime> m_shown;
};
