/*
 * Maps storyboard and identifier to a factory in one program-wide table, then builds controllers
 * from it and points each at its scene file. Scenes must be registered before they are asked for.
 */
#include "UIStoryboard.h"

namespace {
QHash<QString, UIStoryboard::Factory> &scenes()
{
    // Built on first use, so registration works even during static initialisation.
    static QHash<QString, UIStoryboard::Factory> registry;
    return registry;
}

QString sceneKey(const QString &storyboard, const QString &identifier)
{
    return storyboard + QLatin1Char('/') + identifier;
}
}

// Registering the same pair again replaces the earlier factory.
void UIStoryboard::registerScene(const QString &storyboard, const QString &identifier, Factory factory)
{
    scenes().insert(sceneKey(storyboard, identifier), std::move(factory));
}

UIViewController *UIStoryboard::instantiateViewController(const QString &identifier) const
{
    auto factory = scenes().constFind(sceneKey(m_name, identifier));
    if (factory == scenes().constEnd())
        PackagingFault::stop(QStringLiteral("storyboard \"%1\" has no scene \"%2\"").arg(m_name, identifier));
    UIViewController *controller = (*factory)();
    controller->setSceneUrl(QUrl(QStringLiteral("qrc:/storyboards/%1/%2.qml").arg(m_name, identifier)));
    return controller;
}

QList<QPair<QString, QString>> UIStoryboard::registeredScenes()
{
    QList<QPair<QString, QString>> list;
    for (auto it = scenes().constBegin(); it != scenes().constEnd(); ++it) {
        // Splits at the first slash, so a storyboard name must hold none: "Main/Login" gives Main
        // and Login.
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        list.append({it.key().left(slash), it.key().mid(slash + 1)});
    }
    std::sort(list.begin(), list.end());
    return list;
}
