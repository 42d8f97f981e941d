#pragma once

#include "platform/ui/UIViewController.h"

#include <QUrl>

// The store's review prompt as the platform draws it: five stars to rate the app and "Not
// Now". A star thanks the user and opens the store's review page in the desktop's browser,
// where the rating is written; "Ok" then closes the prompt. Enter takes "Ok" once thanked,
// Escape closes the prompt at any time.
class StoreReviewPrompt : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(int starCount READ starCount CONSTANT)
    Q_PROPERTY(int chosenStars READ chosenStars NOTIFY answered)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY answered)
    Q_PROPERTY(QString closeTitle READ closeTitle NOTIFY answered)

public:
    static constexpr int StarCount = 5;

    explicit StoreReviewPrompt(QUrl reviewAddress, QObject *parent = nullptr);
    QString controllerKind() const override { return QStringLiteral("prompt"); }
    void viewDidLoad() override;

    int starCount() const { return StarCount; }
    // 0 until the user has tapped a star.
    int chosenStars() const { return m_chosenStars; }
    QString title() const;
    QString message() const;
    // "Not Now" before a star, "Ok" after.
    QString closeTitle() const;

    Q_INVOKABLE void userDidTapStar(int stars);
    Q_INVOKABLE void userDidTapClose();

signals:
    void answered();

protected:
    bool keyPressed(UIKeyInput key) override;

private:
    QUrl m_reviewAddress;
    int m_chosenStars = 0;
};
