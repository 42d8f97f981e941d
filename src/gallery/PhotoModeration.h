#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class Database;
class Storage;

// The moderator's side of the gallery, on the photo records of `database` and the pictures of
// `store`: the pending records, approving one, and rejecting one.
//
// Rejecting removes the record, and its picture only when that is this app's own: a file
// directly in the store's photo folder (PhotoObjectName) that no other record names or may name,
// however its address is spelled (StoredObjectAddress). A spammer may copy someone else's
// picture address into a record of their own; rejecting the spam must not break the other
// record's card. The records are read again after the removal, right before the picture goes.
//
// Start operations on the main thread; each completion runs on it once, with the result or the
// reason it failed.
class PhotoModeration
{
public:
    struct PendingPhoto
    {
        QString key;
        QString time;
        QString message;
        QString URL;
    };
    struct Rejection
    {
        bool pictureDeleted = false;
        // Why the picture stayed in the store; empty when it was deleted.
        QString pictureKeptBecause;
    };
    using Failure = std::optional<QString>;
    using Done = std::function<void(Failure)>;
    using PendingDone = std::function<void(std::variant<QList<PendingPhoto>, QString>)>;
    using RejectDone = std::function<void(std::variant<Rejection, QString>)>;

    PhotoModeration(Database *database, Storage *store);

    // A hosted database's rules let only the moderator change or remove a record, so the
    // moderator's token (signed with the secret from the environment) goes first; the embedded
    // database has no rules and needs none.
    void signIn(Done done) const;
    // Records whose "approve" does not read as at least 1, in the database's order.
    void pending(PendingDone done) const;
    void approve(const QString &key, Done done) const;
    void reject(const QString &key, RejectDone done) const;

private:
    Database *m_database;
    Storage *m_store;
};
