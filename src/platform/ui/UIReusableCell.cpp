#include "UIReusableCell.h"

#include "UILabel.h"

UIReusableCell::UIReusableCell(QString reuseIdentifier, QUrl sceneUrl, QObject *parent)
    : UIView(parent),
      m_reuseIdentifier(std::move(reuseIdentifier)),
      m_sceneUrl(std::move(sceneUrl)),
      m_outlets(new QQmlPropertyMap(this))
{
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
