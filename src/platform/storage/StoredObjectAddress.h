#pragma once

#include <QString>

class Storage;

// Which object of a file store an address names, judged by what the address resolves to and
// not by its text, so that every spelling of one object gives the same name: the scheme and the
// host in any case, "localhost", "127.0.0.1" and "::1" alike, the scheme's default port written
// or not, "." and ".." steps applied, percent-encoding decoded. A file address is read for the
// embedded store (its folder, links resolved where the file exists) and a web address for a
// hosted one (".../v0/b/BUCKET/o/NAME", query and fragment ignored).
//
// An address that names the store's bucket and an object of it but reaches the server under a
// name that cannot be told apart from another server (another host, scheme or port; a file
// address on another host) may still be the same object: it is reported as such, with why.
struct StoredObjectAddress
{
    enum class Kind {
        Elsewhere,   // not an object of this store
        Object,      // the object `name` of this store
        MayBeObject, // possibly the object `name` of this store; `doubt` says why it is unsure
    };
    Kind kind = Kind::Elsewhere;
    QString name;
    QString doubt;

    static StoredObjectAddress resolve(const QString &address, const Storage &store);
};
