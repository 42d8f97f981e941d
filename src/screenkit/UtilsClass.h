#pragma once

#include <QString>
#include <functional>

class UIViewController;

// The app's alert helpers; one shared instance for the whole process.
class UtilsClass
{
public:
    static UtilsClass &shared();

    // An alert with one default button that only closes it.
    void showAlert(UIViewController *presenter, const QString &title, const QString &message,
                   const QString &buttonTitle);
    // An alert with the confirm button (default style, runs `onConfirm` once the alert has
    // closed) and then the cancel button (cancel style, only closes).
    void showConfirmation(UIViewController *presenter, const QString &title, const QString &message,
                          const QString &confirmTitle, const QString &cancelTitle,
                          std::function<void()> onConfirm);

private:
    UtilsClass() = default;
};
