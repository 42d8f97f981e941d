#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QNetworkReply;

// A network reply's body, read as it arrives and cut off at a byte cap. The reply is aborted as
// soon as it announces a larger size (Content-Length) or sends more, and the network thread
// reads only a little ahead of what is taken, so an endless answer costs the cap and no more.
// Answers come from servers the app does not control (pictures of other installations, the
// user's tile service): one of them must not be able to fill the memory.
//
// Attach it right after the request is sent; once the reply has finished, take the body, or
// read why it was refused.
class CappedReplyBody
{
public:
    static std::shared_ptr<CappedReplyBody> attach(QNetworkReply *reply, qint64 maxBytes);

    // Aborts the reply: what it sent is refused for `reason`.
    void refuse(const QString &reason);
    // Why the body was refused (too large, or the reason given to refuse); empty when it was not.
    const QString &refusal() const { return m_refusal; }
    // The whole body of a reply that finished without an error or a refusal.
    QByteArray take();

private:
    CappedReplyBody(QNetworkReply *reply, qint64 maxBytes) : m_reply(reply), m_maxBytes(maxBytes) {}
    void read();

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    QString m_refusal;
};
