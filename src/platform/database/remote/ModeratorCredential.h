#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The moderator's credential for the hosted database: a token (HS256 JSON Web Token with the
// claims {"v":0,"iat":..,"exp":..,"d":{"uid":"moderator","moderator":true}}) signed with the
// database's secret, which the shipped rules recognise as auth.moderator == true.
//
// The secret is never part of the app or its data: it comes from the environment variable
// TACHORA_MODERATOR_SECRET, or from the file named by TACHORA_MODERATOR_SECRET_FILE (first
// line, kept outside the repository and the data directory), and it is never logged.
namespace ModeratorCredential {

constexpr qint64 kLifetimeSeconds = 3600;

// The secret, or nullopt with the reason (naming the variables to set, never the secret).
std::optional<QByteArray> secretFromEnvironment(QString *error);
// A token issued at `issuedAtSeconds` (seconds since 1970), valid for kLifetimeSeconds.
QString token(const QByteArray &secret, qint64 issuedAtSeconds);

}
