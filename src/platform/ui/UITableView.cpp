/*
 * Answers the renderer by asking the data source for rows and deletions and the delegate for
 * selection, heights and titles, with defaults when either is unset.
 */
#include "UITableView.h"

#include "platform/foundation/Bundle.h"

double UITableViewDelegate::heightForRow(UITableView *table, int)
{
    return table->rowHeight();
}

QString UITableViewDelegate::titleForDeleteConfirmation(UITableView *, int)
{
    return localized(QStringLiteral("Delete"));
}

// Separators stay off afterwards until setSeparatorsShown turns them on again.
void UITableView::setEmptyMessage(const QString &title, const QString &message)
{
    UIReusingListView::setEmptyMessage(title, message);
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
    // The row is checked against the count asked now, so a tap on a row since removed is dropped.
    if (m_delegate && row >= 0 && row < count())
        m_delegate->didSelectRow(this, row);
}

bool UITableView::canDelete(int row)
{
    return m_dataSource && m_dataSource->canEditRow(this, row);
}

void UITableView::userDidDelete(int row)
{
    // Asks permission again, as the renderer's earlier answer may be out of date.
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
