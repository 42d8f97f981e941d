/*
 * Creates, renews and deletes anonymous accounts over HTTP, one POST per call. Each operation
 * builds its address and body and hands them to post(), which checks the status, parses the JSON
 * and calls back with either an object or an error. signUp() and refresh() then turn the object
 * into an AnonymousAccount, whose expiry is an absolute time in milliseconds. No account is kept
 * here, so the caller has to hold on to the tokens for later calls.
 */
#include "AnonymousAccountClient.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {
const QByteArray kJson = "application/json";
const QByteArray kForm = "application/x-www-form-urlencoded";

// The service's reason, as its error answers carry it ({"error": {"message": "USER_NOT_FOUND"}}).
QString serviceReason(const QByteArray &body)
{
    // Each step of the chain falls back to an empty value, so a body that is not JSON or lacks
    // these fields gives an empty reason instead of failing.
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    return error.value(QStringLiteral("message")).toString();
}

qint64 expiryFrom(const QJsonValue &expiresIn)
{
    // The lifetime is taken as a string or as a number: "3600" and 3600 both give now plus
    // 3,600,000 ms. A missing value or text that is not a number counts as 0, which makes the
    // expiry the present moment.
    const qint64 seconds = expiresIn.isString() ? expiresIn.toString().toLongLong() : expiresIn.toInteger();
    return QDateTime::currentMSecsSinceEpoch() + seconds * 1000;
}
}

AnonymousAccountClient::AnonymousAccountClient(AuthServiceAddress address, QString apiKey)
    : m_address(std::move(address)),
      m_apiKey(std::move(apiKey))
{
    // A transfer that stalls this long is aborted and reaches the handler in post() as a failed
    // reply, so the caller still gets an answer.
    m_network.setTransferTimeout(kRequestTimeoutMs);
}

void AnonymousAccountClient::signUp(AccountHandler done)
{
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("returnSecureToken"), true}}).toJson(QJsonDocument::Compact);
    post(m_address.accountEndpoint(QStringLiteral("accounts:signUp"), m_apiKey), kJson, body,
         QStringLiteral("Signing up anonymously"), [done = std::move(done)](auto answer, auto error) {
             // post() sets either answer or error, so past this test answer can be dereferenced.
             if (error)
                 return done({std::nullopt, error});
             done({AnonymousAccount{answer->value(QStringLiteral("localId")).toString(),
                                    answer->value(QStringLiteral("idToken")).toString(),
                                    answer->value(QStringLiteral("refreshToken")).toString(),
                                    expiryFrom(answer->value(QStringLiteral("expiresIn")))},
                   std::nullopt});
         });
}

void AnonymousAccountClient::refresh(const QString &refreshToken, AccountHandler done)
{
    // The token is percent-encoded because characters such as + and & have a meaning of their own
    // in a form body.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    post(m_address.tokenEndpoint(m_apiKey), kForm, form, QStringLiteral("Refreshing the sign-in"),
         [refreshToken, done = std::move(done)](auto answer, auto error) {
             if (error)
                 return done({std::nullopt, error});
             // Where the answer carries no new refresh token, the one just used is kept, so that
             // the account can be renewed again.
             const QString renewed = answer->value(QStringLiteral("refresh_token")).toString();
             done({AnonymousAccount{answer->value(QStringLiteral("user_id")).toString(),
                                    answer->value(QStringLiteral("id_token")).toString(),
                                    renewed.isEmpty() ? refreshToken : renewed,
                                    expiryFrom(answer->value(QStringLiteral("expires_in")))},
                   std::nullopt});
         });
}

void AnonymousAccountClient::deleteAccount(const QString &idToken, DoneHandler done)
{
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("idToken"), idToken}}).toJson(QJsonDocument::Compact);
    post(m_address.accountEndpoint(QStringLiteral("accounts:delete"), m_apiKey), kJson, body,
         QStringLiteral("Deleting the anonymous account"),
         [done = std::move(done)](auto, std::optional<AuthError> error) { done(error); });
}

void AnonymousAccountClient::post(const QUrl &url, const QByteArray &contentType, const QByteArray &body,
                                  const QString &what, JsonHandler done)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = m_network.post(request, body);
    // The reply is the connection's context, so the handler goes away with it; what the handler
    // needs is captured by value because post() has long returned when it runs.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, what, done = std::move(done)] {
        // Deferred, because the reply is still emitting its signal and is read below.
        reply->deleteLater();
        const QByteArray answer = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without an HTTP answer, as when there is no connection, the attribute is invalid and
        // converts to 0.
        if (status == 0)
            return done(std::nullopt, AuthError{AuthError::Kind::Unreachable,
                                                QStringLiteral("%1 failed: %2").arg(what, reply->errorString())});
        if (status != 200) {
            const QString reason = serviceReason(answer);
            // A server failure such as 503 is reported as Unreachable, so callers can tell it from
            // a refusal of the request itself, such as 400.
            const auto kind = status >= 500 ? AuthError::Kind::Unreachable : AuthError::Kind::Refused;
            return done(std::nullopt,
                        AuthError{kind, QStringLiteral("%1 was refused: HTTP %2%3")
                                            .arg(what, QString::number(status),
                                                 reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason))});
        }
        const QJsonObject object = QJsonDocument::fromJson(answer).object();
        done(object, std::nullopt);
    });
}
