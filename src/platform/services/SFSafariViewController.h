#pragma once

#include "platform/ui/UIViewController.h"

#include <QUrl>

class UIButton;
class UILabel;

// The in-app browser. The app carries no web engine: the page shows the address and hands it
// to the desktop's browser when the user asks; "Done" closes it.
class SFSafariViewController : public UIViewController
{
    Q_OBJECT
public:
    explicit SFSafariViewController(QUrl url, QObject *parent = nullptr);

    QUrl url() const { return m_url; }

    UILabel *addressLabel;
    UIButton *openButton;
    UIButton *doneButton;

    void viewDidLoad() override;

protected:
    // Escape and Alt+Left close it, as "Done" does.
    bool keyPressed(UIKeyInput key) override;

private:
    void styleControls();

    QUrl m_url;
};
