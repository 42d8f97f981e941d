#include "InstallKeyRecovery.h"

#include "InstallKey.h"
#include "StoredNames.h"
#include "platform/database/DatabaseReference.h"
#include "platform/foundation/UserDefaults.h"

#include <QEventLoop>

namespace {
struct RouteHolder
{
    QString installKey;
    QString newestRouteKey;
};

// Route keys begin with the recording's start time in seconds, so the greatest is the newest.
void considerRoutes(const QString &installKey, const DataSnapshot &recordList, std::optional<RouteHolder> &best,
                    int &holders)
{
    const QList<DataSnapshot> routes = recordList.children();
    if (routes.isEmpty())
        return;
    ++holders;
    for (const DataSnapshot &route : routes) {
        if (!best || route.key() > best->newestRouteKey)
            best = RouteHolder{installKey, route.key()};
    }
}
}

std::optional<QString> InstallKeyRecovery::recover(const UserDefaults &defaults, const DatabaseReference &root,
                                                   bool rootIsOnThisDevice)
{
    const QString &defaultsKey = DefaultsKeys::Install;
    // Present but not text counts as damage too: the key is always stored as text.
    const bool damaged = defaults.isDamaged(defaultsKey) || defaults.contains(defaultsKey);
    if (auto copied = defaults.previousString(defaultsKey)) {
        qWarning("InstallKey %s recovered from the previous copy of the user defaults.", qPrintable(*copied));
        return copied;
    }
    // With the defaults file and its copy gone, only the routes tell a first launch from a lost key.
    if (rootIsOnThisDevice) {
        if (auto found = fromDatabase(root)) {
            qWarning("InstallKey %s recovered from the database: %s, and its node holds the newest route.",
                     qPrintable(*found), damaged ? "the user defaults lost it" : "the user defaults do not hold it");
            return found;
        }
    }
    if (damaged)
        qWarning("InstallKey was lost with the user defaults and could not be recovered; a new one is made.");
    return std::nullopt;
}

std::optional<QString> InstallKeyRecovery::fromDatabase(const DatabaseReference &root)
{
    // The launch runs before the event loop; the reads' completions come through this one.
    QEventLoop loop;
    int pendingReads = 1;
    int holders = 0;
    std::optional<RouteHolder> best;
    auto readDone = [&] {
        if (--pendingReads == 0)
            loop.quit();
    };
    root.observeSingleEventWithChildrenOnDemand([&](const DataSnapshot &top) {
        for (const DataSnapshot &node : top.children()) {
            ++pendingReads;
            root.child(node.key()).child(DatabaseNames::RouteList).observeSingleEventWithChildrenOnDemand(
                [&, key = node.key()](const DataSnapshot &list) {
                    considerRoutes(key, list, best, holders);
                    readDone();
                },
                [&](const DatabaseError &) { readDone(); });
        }
        readDone();
    }, [&](const DatabaseError &error) {
        qWarning("InstallKey: the database cannot be read to find it: %s", qPrintable(error.message));
        readDone();
    });
    loop.exec();
    if (holders > 1)
        qWarning("InstallKey: %d install key nodes hold routes; taking the one with the newest route.", holders);
    return best ? std::optional(best->installKey) : std::nullopt;
}
