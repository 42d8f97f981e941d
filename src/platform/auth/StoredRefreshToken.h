#pragma once

#include <QString>
#include <optional>

// The anonymous account this installation signed up as: its uid and refresh token, kept in the
// data directory ("sign-in.json", readable by the user alone) and replaced durably, as the
// install key is, so that every start signs in as the same identity. The token is never logged.
struct StoredRefreshToken
{
    QString uid;
    QString refreshToken;

    static constexpr auto kFileName = "sign-in.json";

    // The stored account; nullopt when there is none. A file that cannot be read is an error,
    // never a reason to sign up as someone new (the routes' key belongs to the stored identity).
    static std::optional<StoredRefreshToken> load(QString *error);
    std::optional<QString> save() const;
    // Forgets the account (after it was deleted); why the file could not be removed otherwise.
    static std::optional<QString> remove();
};
