#pragma once

#include "UITextField.h"
#include "UIViewController.h"

#include <QPointer>
#include <functional>

class UIAlertAction : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int style READ styleCode CONSTANT)

public:
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };
    using Handler = std::function<void(UIAlertAction *)>;

    UIAlertAction(QString title, Style style, Handler handler = {})
        : m_title(std::move(title)), m_style(style), m_handler(std::move(handler)) {}

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    int styleCode() const { return int(m_style); }
    void run()
    {
        if (m_handler)
            m_handler(this);
    }

private:
    QString m_title;
    Style m_style;
    Handler m_handler;
};

// An alert or action sheet, presented over the screen that shows it. Tapping an action closes
// the alert first, then runs the action's handler. Enter takes the preferred action and Escape
// the cancel action, where the alert has them.
class UIAlertController : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool actionSheet READ isActionSheet CONSTANT)
    Q_PROPERTY(QList<QObject *> actions READ actionObjects NOTIFY contentChanged)
    Q_PROPERTY(QList<QObject *> textFields READ textFieldObjects NOTIFY contentChanged)

public:
    enum class Style { Alert, ActionSheet };

    UIAlertController(QString title, QString message, Style style, QObject *parent = nullptr);
    QString controllerKind() const override { return QStringLiteral("alert"); }

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    bool isActionSheet() const { return m_style == Style::ActionSheet; }

    void addAction(UIAlertAction *action);
    const QList<UIAlertAction *> &actions() const { return m_actions; }
    QList<QObject *> actionObjects() const;

    // The action Enter takes: the one set, else the only action that is not a cancel action.
    void setPreferredAction(UIAlertAction *action) { m_preferred = action; }
    UIAlertAction *preferredAction() const;
    // The action Escape takes: the cancel action, else the only action there is.
    UIAlertAction *cancelAction() const;

    void addTextField(const std::function<void(UITextField *)> &configure);
    const QList<UITextField *> &textFields() const { return m_textFields; }
    QList<QObject *> textFieldObjects() const;

    // The user's tap on the action at `index` (renderer), or on the action titled `title`.
    // False when the alert has already been answered or there is no such action.
    Q_INVOKABLE bool userDidTapAction(int index);
    bool tapAction(const QString &title);

signals:
    void contentChanged();

protected:
    bool keyPressed(UIKeyInput key) override;

private:
    QString m_title;
    QString m_message;
    Style m_style;
    QList<UIAlertAction *> m_actions;
    QList<UITextField *> m_textFields;
    QPointer<UIAlertAction> m_preferred;
    bool m_answered = false;
};
