/*
 * Shows a titled screen with a back button over a white background; once its scene has loaded, it
 * serves as the data source of its own table, which stays empty.
 */
#include "SampleTableViewController.h"

#include "screenkit/DarkColor.h"

SampleTableViewController::SampleTableViewController(QString title, QObject *parent)
    : BaseViewController(parent), tableView(outlet<UITableView>(QStringLiteral("tableView"))), m_title(std::move(title))
{
    setSceneUrl(QUrl(QStringLiteral("qrc:/cli/SampleTable.qml")));
}

void SampleTableViewController::viewDidLoad()
{
    view()->setBackgroundColor(Qt::white);
    navigationItem()->setTitle(m_title);
    setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QStringLiteral("Next"));
    tableView->setDataSource(this);
}
