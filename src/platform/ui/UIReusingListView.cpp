#include "UIReusingListView.h"

#include "platform/foundation/PackagingFault.h"

void UIReusingListView::registerCell(const QString &identifier, CellFactory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

UIReusableCell *UIReusingListView::dequeueReusableCell(const QString &identifier)
{
    auto &pool = m_released[identifier];
    if (!pool.isEmpty())
        return pool.takeLast();
    auto factory = m_factories.constFind(identifier);
    if (factory == m_factories.constEnd())
        PackagingFault::stop(QStringLiteral("no cell registered with the identifier \"%1\"").arg(identifier));
    UIReusableCell *cell = (*factory)();
    cell->setParent(this);
    return cell;
}

void UIReusingListView::rendererDidRelease(QObject *object)
{
    if (auto *cell = qobject_cast<UIReusableCell *>(object))
        m_released[cell->reuseIdentifier()].append(cell);
}
