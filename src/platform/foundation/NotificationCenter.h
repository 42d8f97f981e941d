#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

struct Notification
{
    QString name;
    QObject *sender = nullptr;
};

// Named notifications from any sender. An observer is a QObject: its registrations end when it
// is destroyed, so nobody has to remember to remove them.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // `sender` null means any sender.
    void addObserver(QObject *observer, const QString &name, Handler handler, QObject *sender = nullptr);
    void removeObserver(QObject *observer);
    void post(const QString &name, QObject *sender = nullptr);

private:
    struct Registration
    {
        QPointer<QObject> observer;
        QString name;
        QPointer<QObject> sender;
        bool anySender;
        Handler handler;
    };
    std::vector<Registration> m_registrations;
};
