#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Which picture addresses the image loader may open. Photo records come from a database that
// every installation writes, so their addresses are hostile: only web addresses (http, https,
// with a host) and file addresses of objects inside this installation's own file store are
// loaded. Anything else (other local files, other schemes, a path that climbs or links out of
// the store) is refused with the reason.
namespace ImageAddressPolicy {

std::optional<QString> refusal(const QUrl &url, const QString &storeFolder);
bool isWebAddress(const QUrl &url);

}
