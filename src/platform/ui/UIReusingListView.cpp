/*
 * Shares cell reuse and the empty message between list views. A cell comes from the pool of
 * released ones or, if that is empty, from its registered factory; the renderer's release report
 * puts it back under its own identifier. So a factory must make cells carrying the identifier it
 * was registered with.
 */
#include "UIReusingListView.h"

#include "UILabel.h"

#include "platform/foundation/PackagingFault.h"

void UIReusingListView::registerCell(const QString &identifier, CellFactory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

// A reused cell keeps whatever its last row set, so the data source must set every value anew; a
// new one becomes the list's child and dies with it.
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

void UIReusingListView::setBackgroundView(UIView *view)
{
    if (m_backgroundView == view)
        return;
    // Deferred deletion lets a handler still running in the old view finish.
    if (m_backgroundView)
        m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (view)
        view->setParent(this);
    emit changed();
}

void UIReusingListView::setEmptyMessage(const QString &title, const QString &message)
{
    auto *background = new UIView;
    background->setFrame(bounds());
    auto *titleLabel = new UILabel;
    titleLabel->setObjectName(QStringLiteral("emptyTitle"));
    titleLabel->setTextColor(Qt::black);
    titleLabel->setFont(UIFont::named(QStringLiteral("EncodeSansCondensed-SemiBold"), 18));
    titleLabel->setTextAlignment(UILabel::Center);
    titleLabel->setText(title);
    auto *messageLabel = new UILabel;
    messageLabel->setObjectName(QStringLiteral("emptyMessage"));
    messageLabel->setTextColor(Qt::lightGray);
    messageLabel->setFont(UIFont::named(QStringLiteral("EncodeSansCondensed-SemiBold"), 17));
    messageLabel->setNumberOfLines(0);
    messageLabel->setTextAlignment(UILabel::Center);
    messageLabel->setText(message);
    // Title centred 20 points above the middle; message 10 points below the title.
    const double width = bounds().width() > 0 ? bounds().width() : 390;
    const double middle = (bounds().height() > 0 ? bounds().height() : 600) / 2;
    // With bounds of 390 x 600 the middle is 300: the title spans 268 to 292, centred on 280, and
    // the message starts at 302.
    titleLabel->setFrame(QRectF(0, middle - 20 - 12, width, 24));
    messageLabel->setFrame(QRectF(24, middle - 20 + 12 + 10, width - 48, 60));
    background->addSubview(titleLabel);
    background->addSubview(messageLabel);
    setBackgroundView(background);
}
