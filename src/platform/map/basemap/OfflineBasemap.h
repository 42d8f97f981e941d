#pragma once

#include "Basemap.h"

#include <QObject>
#include <memory>

// The basemap the app ships, read once per process on the global queue and then shared by every
// map. It is looked for beside the executable (basemap/, as the build tree has it) and in the
// installed data folder (../share/tachora/basemap/). When it is missing or damaged the maps keep
// their plain grid and the log says why, once.
class OfflineBasemap : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kFileName = "countries-10m.json";

    static OfflineBasemap &shared();

    // Starts reading the shipped file; later calls do nothing. Main thread.
    void load();
    // Starts reading `filePath` instead of the shipped file, unless a read has started already.
    void loadFrom(const QString &filePath);
    // The basemap once read; null before that and when there is none.
    std::shared_ptr<const Basemap> basemap() const { return m_basemap; }
    // Whether reading has ended, with or without a basemap.
    bool isSettled() const { return m_settled; }
    // The shipped file in the data beside the app (DataSearchPath), or empty when it is missing.
    static QString shippedFilePath();

signals:
    void loaded();

private:
    OfflineBasemap() = default;
    void finish(const std::shared_ptr<const Basemap> &basemap, const QString &error);

    bool m_started = false;
    bool m_settled = false;
    std::shared_ptr<const Basemap> m_basemap;
};
