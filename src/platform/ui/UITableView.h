/*
 * Defines a table whose content and behaviour come from two interfaces: the data source supplies
 * row count, cells and deletion, the delegate takes selections and supplies heights and delete
 * titles. The renderer calls the invokable methods, which pass each question on; the table keeps
 * no copy of the rows, so reloadData must follow a change in the data.
 */
#pragma once

#include "UIReusingListView.h"

class UITableView;

// Rows count from zero. Deletion needs both canEditRow returning true and commitDelete overridden,
// as the defaults refuse and do nothing.
class UITableViewDataSource
{
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfRows(UITableView *table) = 0;
    virtual UIReusableCell *cellForRow(UITableView *table, int row) = 0;
    virtual bool canEditRow(UITableView *, int) { return false; }
    // The user confirmed the swipe-to-delete of a row.
    virtual void commitDelete(UITableView *, int) {}
};

// Every method has a default, so an implementer overrides only what it needs; the default height
// is the table's own rowHeight.
class UITableViewDelegate
{
public:
    virtual ~UITableViewDelegate() = default;
    virtual void didSelectRow(UITableView *, int) {}
    virtual double heightForRow(UITableView *table, int row);
    // The label of the button a delete swipe reveals; the platform's own "Delete" by default.
    virtual QString titleForDeleteConfirmation(UITableView *table, int row);
};

class UITableView : public UIReusingListView
{
    Q_OBJECT
    Q_PROPERTY(bool separatorsShown READ separatorsShown NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight NOTIFY changed)

public:
    using UIReusingListView::UIReusingListView;
    QString kind() const override { return QStringLiteral("table"); }

    void setDataSource(UITableViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(UITableViewDelegate *delegate) { m_delegate = delegate; }

    bool separatorsShown() const { return m_separatorsShown; }
    void setSeparatorsShown(bool shown) { assign(m_separatorsShown, shown); }
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { assign(m_rowHeight, height); }

    // The empty-table message, and no separators.
    void setEmptyMessage(const QString &title, const QString &message) override;

    int count() const override;
    QObject *cellAt(int row) override;
    void userDidSelect(int row) override;
    Q_INVOKABLE bool canDelete(int row);
    Q_INVOKABLE void userDidDelete(int row);
    Q_INVOKABLE QString deleteTitleAt(int row);
    Q_INVOKABLE double heightAt(int row);

private:
    // Neither is owned: the setter must be given null before the object dies.
    UITableViewDataSource *m_dataSource = nullptr;
    UITableViewDelegate *m_delegate = nullptr;
    bool m_separatorsShown = true;
    double m_rowHeight = 44;
};
