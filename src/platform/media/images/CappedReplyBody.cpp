#include "CappedReplyBody.h"

#include <QNetworkReply>

namespace {
// How far the network thread reads ahead of the body; a reply never holds more than this beyond
// what has been taken.
constexpr qint64 ReadAheadBytes = 256 << 10;

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("the download is larger than %1 bytes").arg(maxBytes);
}
}

std::shared_ptr<CappedReplyBody> CappedReplyBody::attach(QNetworkReply *reply, qint64 maxBytes)
{
    std::shared_ptr<CappedReplyBody> body(new CappedReplyBody(reply, maxBytes));
    reply->setReadBufferSize(ReadAheadBytes);
    // The handlers belong to the reply, so the body lives as long as the reply does.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [body] {
        if (body->m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > body->m_maxBytes)
            body->refuse(tooLarge(body->m_maxBytes));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [body] { body->read(); });
    return body;
}

void CappedReplyBody::refuse(const QString &reason)
{
    if (!m_refusal.isEmpty())
        return;
    m_refusal = reason;
    m_reply->abort();
}

// Takes what arrived, one byte past the cap at most: that byte is enough to refuse.
void CappedReplyBody::read()
{
    if (!m_refusal.isEmpty())
        return;
    m_body.append(m_reply->read(m_maxBytes + 1 - m_body.size()));
    if (m_body.size() > m_maxBytes)
        refuse(tooLarge(m_maxBytes));
}

QByteArray CappedReplyBody::take()
{
    read();
    return m_refusal.isEmpty() ? std::exchange(m_body, QByteArray()) : QByteArray();
}
