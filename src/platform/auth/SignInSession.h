#pragma once

#include "AnonymousAccountClient.h"
#include "StoredRefreshToken.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

// This installation's anonymous identity for the hosted services. start() signs in as the
// stored account (refreshing its ID token) or, on the first start, signs up and stores the new
// account before anything uses it. The ID token is refreshed kRefreshLeadMs before it expires,
// and at once when a service says it was revoked (refreshNow). An unreachable service is tried
// again with growing pauses; a refusal (the account was deleted, a wrong API key) ends the
// session signed out, with the reason in lastError().
class SignInSession : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kRefreshLeadMs = 5 * 60 * 1000;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 60000;

    explicit SignInSession(AnonymousAccountClient *client, QObject *parent = nullptr);

    void start();
    void refreshNow();
    // How long before its expiry a token is refreshed (tests make a long recording outlive many).
    void setRefreshLead(qint64 leadMs) { m_refreshLeadMs = leadMs; }

    bool isSignedIn() const { return !m_idToken.isEmpty(); }
    // The identity this installation signs in as: the stored one before the first answer.
    QString uid() const { return m_uid; }
    QString idToken() const { return m_idToken; }
    std::optional<QString> lastError() const { return m_lastError; }

    // Deletes the account at the service, then forgets it here; a later start signs up anew.
    void deleteAccount(AnonymousAccountClient::DoneHandler done);

signals:
    // A new ID token: present it to the services (after every sign-in and refresh).
    void signedIn(const QString &idToken, const QString &uid);

private:
    void request();
    void onAnswer(const AccountOutcome &outcome);
    void retryLater();

    AnonymousAccountClient *m_client;
    QString m_uid;
    QString m_refreshToken;
    QString m_idToken;
    std::optional<QString> m_lastError;
    qint64 m_refreshLeadMs = kRefreshLeadMs;
    int m_retryMs = kFirstRetryMs;
    bool m_requesting = false;
    QTimer m_timer;
};
