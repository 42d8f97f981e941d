#pragma once

#include "platform/location/sources/FixSource.h"
#include "platform/location/sources/SystemSource.h"

#include <QStringList>
#include <functional>
#include <memory>

class GpsdProbe;

// The user's own position when the machine offers one, else the demo drive: gpsd when it
// answers, else the system's position source when it gives a fix within its first-fix
// deadline, else the demo. Once chosen, the source delivers the chosen one's fixes and ends
// with it; the choice and why are logged once.
class AutoSource : public FixSource
{
    Q_OBJECT

public:
    struct Candidates
    {
        QString gpsdHost = QStringLiteral("localhost");
        quint16 gpsdPort = 2947;
        SystemSource::Backend system;
        std::function<std::unique_ptr<FixSource>()> demo;
    };

    explicit AutoSource(Candidates candidates);
    ~AutoSource() override;

    // Looks for a source now, before anyone wants fixes; start() does it when not done yet.
    void choose();
    bool hasChosen() const { return m_chosen != nullptr; }
    // "gpsd", "system" or "demo" once chosen, and the reason as the log gives it.
    QString choice() const { return m_choice; }
    QString choiceReason() const { return m_choiceReason; }

    void start() override;
    void stop() override;
    std::optional<QDateTime> firstFixTime() const override;
    FixReadCounts counts() const override;

signals:
    void chosen();

private:
    void gpsdAnswered(bool answers, const QString &reason);
    void trySystem();
    void systemDelivered(const CLLocation &fix);
    void systemFinished(const FixSourceEnd &end);
    void adopt(std::unique_ptr<FixSource> source, const QString &choice, const QString &reason);
    QString gpsdAddress() const;

    Candidates m_candidates;
    std::unique_ptr<GpsdProbe> m_gpsdProbe;
    std::unique_ptr<FixSource> m_systemTrial;
    std::unique_ptr<FixSource> m_chosen;
    std::optional<CLLocation> m_pendingFix; // the system's first fix, delivered on start
    QStringList m_notFound;
    QStringList m_whyNot;
    QString m_choice;
    QString m_choiceReason;
    bool m_choosing = false;
    bool m_running = false;
};
