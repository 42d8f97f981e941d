/*
 * Builds the text a screen reader can speak for a cell. The cell's own accessibility label wins;
 * otherwise the text is joined from its visible outlets. UITableViewCell adds a text label outlet,
 * fetched during construction.
 */
#include "UIReusableCell.h"

#include "UILabel.h"

UIReusableCell::UIReusableCell(QString reuseIdentifier, QUrl sceneUrl, QObject *parent)
    : UIView(parent),
      m_reuseIdentifier(std::move(reuseIdentifier)),
      m_sceneUrl(std::move(sceneUrl)),
      m_outlets(new QQmlPropertyMap(this))
{
    // The spoken text depends on the cell's own label, so any change of the cell announces it
    // again.
    connect(this, &UIView::changed, this, &UIReusableCell::spokenTextChanged);
}

QString UIReusableCell::spokenText() const
{
    if (!accessibilityLabel().isEmpty())
        return accessibilityLabel();
    QStringList parts;
    for (const QString &name : m_outlets->keys()) {
        const auto *view = qobject_cast<const UIView *>(m_outlets->value(name).value<QObject *>());
        // An outlet that is not a UIView fails the cast and is skipped, as is a hidden view.
        if (!view || view->isHidden())
            continue;
        const auto *label = qobject_cast<const UILabel *>(view);
        // A view's accessibility label replaces its text; views other than labels speak only if
        // they have one. Labels reading "Speed" and "12" are joined with a comma and a space.
        const QString said = !view->accessibilityLabel().isEmpty() ? view->accessibilityLabel()
                             : label                               ? label->text()
                                                                   : QString();
        if (!said.isEmpty())
            parts << said;
    }
    return parts.join(QStringLiteral(", "));
}

UITableViewCell::UITableViewCell(QString reuseIdentifier, QUrl sceneUrl, QObject *parent)
    : UIReusableCell(std::move(reuseIdentifier), std::move(sceneUrl), parent),
      m_textLabel(outlet<UILabel>(QStringLiteral("textLabel")))
{
}

QObject *UITableViewCell::textLabelObject() const
{
    return m_textLabel;
}
