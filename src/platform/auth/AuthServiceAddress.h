#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where the authentication service's REST endpoints are. The configured address is either
// "hosted" (the service's own hosts) or the address of an emulator, which serves each host's
// endpoints below a path named after that host ("http://127.0.0.1:9099/identitytoolkit...").
class AuthServiceAddress
{
public:
    static constexpr auto kHosted = "hosted";
    // The key an emulator is sent when the configuration names none.
    static constexpr auto kEmulatorKey = "emulator";

    // The address for `text`, or nullopt with the reason when it names no service.
    static std::optional<AuthServiceAddress> parse(const QString &text, QString *error);

    // The account endpoint `method` ("accounts:signUp"), with the API key.
    QUrl accountEndpoint(const QString &method, const QString &apiKey) const;
    // The endpoint that exchanges a refresh token for a new ID token.
    QUrl tokenEndpoint(const QString &apiKey) const;

private:
    QUrl endpoint(const QString &host, const QString &path, const QString &apiKey) const;

    std::optional<QUrl> m_emulator; // nullopt for the hosted service
};
