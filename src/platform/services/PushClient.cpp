#include "PushClient.h"

#include <QRegularExpression>

PushClient &PushClient::shared()
{
    static PushClient client;
    return client;
}

void PushClient::initialize(const QString &appId, const std::optional<QVariantMap> &)
{
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (!uuid.match(appId).hasMatch())
        qWarning("Push client: the application identifier \"%s\" is not a UUID.", qPrintable(appId));
    m_appId = appId;
    m_initialized = true;
}
