#pragma once

#include <QQmlPropertyMap>

// Creates a view of a screen's (or cell's) tree and registers it under its field name, so the
// scene file finds it as `outlets.<name>`.
template<typename View>
View *makeOutlet(QQmlPropertyMap *outlets, QObject *parent, const QString &name)
{
    auto *view = new View(parent);
    view->setObjectName(name);
    outlets->insert(name, QVariant::fromValue(static_cast<QObject *>(view)));
    return view;
}
