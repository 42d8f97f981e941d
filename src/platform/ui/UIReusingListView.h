#pragma once

#include "UIReusableCell.h"

#include <QHash>
#include <functional>

// What table and collection views share: cells registered by identifier and reused, the count
// of rows (or items) asked of the data source, the user's selection, and a background view
// drawn behind the cells (the empty message).
class UIReusingListView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY dataReloaded)
    Q_PROPERTY(QObject *backgroundView READ backgroundViewObject NOTIFY changed)

public:
    using CellFactory = std::function<UIReusableCell *()>;

    using UIView::UIView;

    void registerCell(const QString &identifier, CellFactory factory);
    // A cell the renderer has let go of, or a new one; a packaging fault if none is registered.
    UIReusableCell *dequeueReusableCell(const QString &identifier);

    UIView *backgroundView() const { return m_backgroundView; }
    QObject *backgroundViewObject() const { return m_backgroundView; }
    void setBackgroundView(UIView *view);
    // The empty message: a background view with a title and a message.
    virtual void setEmptyMessage(const QString &title, const QString &message);

    void reloadData() { emit dataReloaded(); }
    virtual int count() const = 0;

    // Renderer events.
    Q_INVOKABLE virtual QObject *cellAt(int index) = 0;
    Q_INVOKABLE virtual void userDidSelect(int index) = 0;
    Q_INVOKABLE void rendererDidRelease(QObject *cell);

signals:
    void dataReloaded();

private:
    UIView *m_backgroundView = nullptr;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<UIReusableCell *>> m_released;
};
