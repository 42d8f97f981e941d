#include "UITableView.h"

#include "UILabel.h"
#include "platform/foundation/Bundle.h"

double UITableViewDelegate::heightForRow(UITableView *table, int)
{
    return table->rowHeight();
}

QString UITableViewDelegate::titleForDeleteConfirmation(UITableView *, int)
{
    return localized(QStringLiteral("Delete"));
}

void UITableView::setBackgroundView(UIView *view)
{
    if (m_backgroundView == view)
        return;
    if (m_backgroundView)
        m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (view)
        view->setParent(this);
    emit changed();
}

void UITableView::setEmptyMessage(const QString &title, const QString &message)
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
    titleLabel->setFrame(QRectF(0, middle - 20 - 12, width, 24));
    messageLabel->setFrame(QRectF(24, middle - 20 + 12 + 10, width - 48, 60));
    background->addSubview(titleLabel);
    background->addSubview(messageLabel);
    setBackgroundView(background);
    setSeparatorsShown(false);
}

int UITableView::count() const
{
    return m_dataSource ? m_dataSource->numberOfRows(const_cast<UITableView *>(this)) : 0;
}

QObject *UITableView::cellAt(int row)
{
    return m_dataSource ? m_dataSource->cellForRow(this, row) : nullptr;
}

void UITableView::userDidSelect(int row)
{
    if (m_delegate && row >= 0 && row < count())
        m_delegate->didSelectRow(this, row);
}

bool UITableView::canDelete(int row)
{
    return m_dataSource && m_dataSource->canEditRow(this, row);
}

void UITableView::userDidDelete(int row)
{
    if (canDelete(row))
        m_dataSource->commitDelete(this, row);
}

QString UITableView::deleteTitleAt(int row)
{
    return m_delegate ? m_delegate->titleForDeleteConfirmation(this, row) : localized(QStringLiteral("Delete"));
}

double UITableView::heightAt(int row)
{
    return m_delegate ? m_delegate->heightForRow(this, row) : m_rowHeight;
}
