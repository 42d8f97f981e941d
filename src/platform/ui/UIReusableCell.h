#pragma once

#include "Outlets.h"
#include "UIView.h"

#include <QQmlPropertyMap>
#include <QUrl>

// A cell of a table or collection view. Like a screen, a cell class creates its outlets in
// code; its scene file (if any) only lays them out.
class UIReusableCell : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier CONSTANT)
    Q_PROPERTY(QUrl sceneUrl READ sceneUrl CONSTANT)
    Q_PROPERTY(QObject *outlets READ outlets CONSTANT)
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY spokenTextChanged)

public:
    explicit UIReusableCell(QString reuseIdentifier, QUrl sceneUrl = {}, QObject *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QUrl sceneUrl() const { return m_sceneUrl; }
    QQmlPropertyMap *outlets() const { return m_outlets; }
    // What a screen reader says for the whole cell: its accessibility label or, without one,
    // what its shown outlets say (their labels, a label's text), in the order they were made.
    QString spokenText() const;

signals:
    void spokenTextChanged();

protected:
    template<typename View>
    View *outlet(const QString &name)
    {
        View *view = makeOutlet<View>(m_outlets, this, name);
        connect(view, &UIView::changed, this, &UIReusableCell::spokenTextChanged);
        return view;
    }

private:
    QString m_reuseIdentifier;
    QUrl m_sceneUrl;
    QQmlPropertyMap *m_outlets;
};

// The platform's plain cell: one text label.
class UITableViewCell : public UIReusableCell
{
    Q_OBJECT
    Q_PROPERTY(QObject *textLabel READ textLabelObject CONSTANT)

public:
    explicit UITableViewCell(QString reuseIdentifier, QUrl sceneUrl = {}, QObject *parent = nullptr);
    QString kind() const override { return QStringLiteral("cell"); }

    class UILabel *textLabel() const { return m_textLabel; }
    QObject *textLabelObject() const;

private:
    class UILabel *m_textLabel;
};

using UICollectionViewCell = UIReusableCell;
