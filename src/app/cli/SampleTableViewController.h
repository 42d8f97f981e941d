#pragma once

#include "screenkit/BaseViewController.h"
#include "platform/ui/UITableView.h"

// A screen with a back button and an empty table, for pictures of the shared helpers.
class SampleTableViewController : public BaseViewController, public UITableViewDataSource
{
    Q_OBJECT
public:
    explicit SampleTableViewController(QString title, QObject *parent = nullptr);

    UITableView *tableView;

    void viewDidLoad() override;
    int numberOfRows(UITableView *) override { return 0; }
    UIReusableCell *cellForRow(UITableView *, int) override { return nullptr; }

private:
    QString m_title;
};
