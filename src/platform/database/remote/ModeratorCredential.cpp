/*
 * Reads a signing secret from the environment and builds a signed token of limited life from it.
 * Header and claims each become compact JSON in base64url; joined by a dot they are signed, and
 * the signature follows as a third part. The caller fetches the secret and passes it in, and
 * nothing is kept between calls.
 */
#include "ModeratorCredential.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

namespace ModeratorCredential {

namespace {
const char kSecretVariable[] = "TACHORA_MODERATOR_SECRET";
const char kSecretFileVariable[] = "TACHORA_MODERATOR_SECRET_FILE";

QByteArray base64Url(const QByteArray &bytes)
{
    // The JWT format requires the URL alphabet without "=" padding.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray encodedJson(const QJsonObject &object)
{
    return base64Url(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
}

std::optional<QByteArray> secretFromEnvironment(QString *error)
{
    QByteArray secret = qgetenv(kSecretVariable);
    const QString file = qEnvironmentVariable(kSecretFileVariable);
    // The variable that holds the secret itself wins; the file is opened only when that one is
    // unset or empty.
    if (secret.isEmpty() && !file.isEmpty()) {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot read the moderator secret file \"%1\": %2").arg(file, input.errorString());
            return std::nullopt;
        }
        // Trimming drops the line ending, which would otherwise become part of the key and change
        // the signature.
        secret = input.readLine().trimmed();
    }
    if (secret.isEmpty()) {
        *error = QStringLiteral("No moderator secret: set %1, or %2 to a file that holds it")
                     .arg(QLatin1String(kSecretVariable), QLatin1String(kSecretFileVariable));
        return std::nullopt;
    }
    return secret;
}

QString token(const QByteArray &secret, qint64 issuedAtSeconds)
{
    const QJsonObject header{{QStringLiteral("typ"), QStringLiteral("JWT")}, {QStringLiteral("alg"), QStringLiteral("HS256")}};
    // Issued at 1000, a token expires at 4600.
    const QJsonObject claims{
        {QStringLiteral("v"), 0},
        {QStringLiteral("iat"), issuedAtSeconds},
        {QStringLiteral("exp"), issuedAtSeconds + kLifetimeSeconds},
        {QStringLiteral("d"), QJsonObject{{QStringLiteral("uid"), QStringLiteral("moderator")},
                                          {QStringLiteral("moderator"), true}}},
    };
    const QByteArray signingInput = encodedJson(header) + '.' + encodedJson(claims);
    const QByteArray signature = QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(signingInput + '.' + base64Url(signature));
}

}
