#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where the hosted file store's REST API (version 0) serves a bucket: "gs://BUCKET" is the
// hosted service; "http://HOST:PORT/BUCKET" (or https) is another server speaking the same API,
// such as the local emulator.
struct FileStoreAddress
{
    QUrl apiBase; // "https://firebasestorage.googleapis.com/v0/b/BUCKET"

    // Nullopt, with the reason in `error`, when `url` names no bucket.
    static std::optional<FileStoreAddress> parse(const QString &url, QString *error);

    // The object's resource: ".../o/<name with every '/' encoded>".
    QUrl objectUrl(const QString &fullPath) const;
    // The upload address for `fullPath`: ".../o?name=<encoded name>".
    QUrl uploadUrl(const QString &fullPath) const;
};
