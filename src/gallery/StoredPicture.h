#pragma once

#include <QString>
#include <optional>

class Storage;

// Which stored photo a record's "URL" names. Records come from every installation, so their
// addresses are hostile: an address counts as a stored photo only when it is a download address
// of `store` (a file inside the embedded store's folder, links resolved, or an object address of
// the hosted bucket the store is configured with) naming a file directly in the photo folder.
// Two spellings of one object give the same name, so records can be compared by it.
namespace StoredPicture {

std::optional<QString> objectName(const QString &address, const Storage &store);

}
