/*
 * Describes the content of a navigation bar: its title and an optional left button. A tap goes
 * through the item's tap() to the stored callback. The navigation item owns its left button and
 * reports a new title or button through one shared signal, so a listener reads both again.
 */
#pragma once

#include <QObject>
#include <functional>

// A navigation-bar button: an image asset drawn as stored (never tinted by the bar), or a title.
class UIBarButtonItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    using Action = std::function<void()>;

    UIBarButtonItem(QString imageName, QString title, Action action, QObject *parent = nullptr)
        : QObject(parent), m_imageName(std::move(imageName)), m_title(std::move(title)), m_action(std::move(action)) {}

    QString imageName() const { return m_imageName; }
    QString title() const { return m_title; }
    Q_INVOKABLE void tap()
    {
        // An empty std::function would throw when called, so an item without an action ignores the
        // tap.
        if (m_action)
            m_action();
    }

private:
    QString m_imageName;
    QString m_title;
    Action m_action;
};

class UINavigationItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QObject *leftBarButtonItem READ leftBarButtonItemObject NOTIFY changed)

public:
    using QObject::QObject;

    QString title() const { return m_title; }
    void setTitle(const QString &title)
    {
        m_title = title;
        emit changed();
    }
    UIBarButtonItem *leftBarButtonItem() const { return m_left; }
    QObject *leftBarButtonItemObject() const { return m_left; }
    void setLeftBarButtonItem(UIBarButtonItem *item)
    {
        // Deletion waits for the event loop, so a button's own action can replace the button while
        // tap() is still running.
        if (m_left)
            m_left->deleteLater();
        m_left = item;
        // Ownership passes to the navigation item; null leaves the bar without a left button.
        if (item)
            item->setParent(this);
        emit changed();
    }

signals:
    void changed();

private:
    QString m_title;
    UIBarButtonItem *m_left = nullptr;
};
