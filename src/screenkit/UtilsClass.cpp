/*
 * Builds alerts with their buttons and presents them on the controller passed in. Neither method
 * returns the user's choice: a confirmation reaches the caller only through its callback, and a
 * cancel is not reported.
 */
#include "UtilsClass.h"

#include "platform/ui/UIAlertController.h"

UtilsClass &UtilsClass::shared()
{
    // Built on the first call and shared from then on; C++ makes this initialisation happen once
    // even when threads race to it.
    static UtilsClass utils;
    return utils;
}

void UtilsClass::showAlert(UIViewController *presenter, const QString &title, const QString &message,
                           const QString &buttonTitle)
{
    auto *alert = new UIAlertController(title, message, UIAlertController::Style::Alert);
    alert->addAction(new UIAlertAction(buttonTitle, UIAlertAction::Style::Default));
    presenter->presentViewController(alert, true);
}

void UtilsClass::showConfirmation(UIViewController *presenter, const QString &title, const QString &message,
                                  const QString &confirmTitle, const QString &cancelTitle,
                                  std::function<void()> onConfirm)
{
    auto *alert = new UIAlertController(title, message, UIAlertController::Style::Alert);
    alert->addAction(new UIAlertAction(confirmTitle, UIAlertAction::Style::Default,
                                       [onConfirm = std::move(onConfirm)](UIAlertAction *) {
                                           // Calling an empty std::function throws, so a
                                           // confirmation without a callback just closes.
                                           if (onConfirm)
                                               onConfirm();
                                       }));
    alert->addAction(new UIAlertAction(cancelTitle, UIAlertAction::Style::Cancel));
    presenter->presentViewController(alert, true);
}
