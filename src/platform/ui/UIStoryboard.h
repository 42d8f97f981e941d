#pragma once

#include "UIViewController.h"
#include "platform/foundation/PackagingFault.h"

#include <QHash>
#include <functional>

// The app's scenes: a storyboard name and a scene identifier give a controller of the scene's
// class, with its scene file (resources/storyboards/<storyboard>/<identifier>.qml) to draw it.
class UIStoryboard
{
public:
    using Factory = std::function<UIViewController *()>;

    static void registerScene(const QString &storyboard, const QString &identifier, Factory factory);
    // Every registered scene as (storyboard, identifier), sorted.
    static QList<QPair<QString, QString>> registeredScenes();

    explicit UIStoryboard(QString name) : m_name(std::move(name)) {}

    // A missing scene is a packaging fault that stops the program.
    UIViewController *instantiateViewController(const QString &identifier) const;

    // The scene as the controller class a builder expects; a scene of another class stops.
    template<typename Controller>
    Controller *instantiate(const QString &identifier) const
    {
        UIViewController *controller = instantiateViewController(identifier);
        if (auto *typed = qobject_cast<Controller *>(controller))
            return typed;
        const QString found = QString::fromLatin1(controller->metaObject()->className());
        delete controller;
        PackagingFault::stop(QStringLiteral("scene \"%1\" of storyboard \"%2\" is a %3, not a %4")
                                 .arg(identifier, m_name, found,
                                      QString::fromLatin1(Controller::staticMetaObject.className())));
    }

private:
    QString m_name;
};
