/*
 * Installs a Qt message handler for the object's lifetime and appends what it receives to three
 * lists, reached through a static pointer because the handler is a plain function. The previous
 * handler is kept for the destructor to put back and is not called meanwhile.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects what the app logs while it lives, for tests that check a logged line.
class MessageLog
{
public:
    MessageLog() { previous = qInstallMessageHandler(&MessageLog::record); active() = this; }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        active() = nullptr;
    }

    bool contains(const QString &text) const
    {
        for (const QString &line : lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    // Entry i of the three lists belongs to the same message.
    QStringList lines;
    QList<QtMsgType> types;
    QStringList categories;

private:
    static MessageLog *&active()
    {
        static MessageLog *log = nullptr;
        return log;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (active()) {
            active()->lines.append(message);
            active()->types.append(type);
            active()->categories.append(QString::fromLatin1(context.category ? context.category : "default"));
        }
    }
    QtMessageHandler previous = nullptr;
};
