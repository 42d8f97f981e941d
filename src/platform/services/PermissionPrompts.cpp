/*
 * Queues permission requests and shows them as alerts, one after another. prompt() appends a
 * request and, when the queue was empty, schedules showFirst() on the main queue; the chosen
 * button removes the front entry, passes its status to the requester and moves on to the next. The
 * entry stays at the front while its alert is up, which is how prompt() knows to wait.
 */
#include "PermissionPrompts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIWindow.h"

#include <deque>

namespace {
// A button's title, translated when the alert is built, and the status reported when it is
// pressed.
struct Choice
{
    const char *title;
    int status;
};

QList<Choice> choicesFor(PermissionKind kind, const QString &detail)
{
    if (kind == PermissionKind::Location) {
        // This detail gets its own set of buttons, the one place where status 3 can be granted;
        // other location requests can yield 4 or 2.
        if (detail == QLatin1String("always"))
            return {{"Allow While Using App", 4}, {"Change to Always Allow", 3}, {"Don't Allow", 2}};
        // Both allowing buttons report 4, so the requester cannot tell them apart.
        return {{"Allow Once", 4}, {"Allow While Using App", 4}, {"Don't Allow", 2}};
    }
    if (kind == PermissionKind::Tracking)
        return {{"Ask App Not to Track", PlatformPermissions::Denied}, {"Allow", PlatformPermissions::Granted}};
    return {{"Don't Allow", PlatformPermissions::Denied}, {"Allow", PlatformPermissions::Granted}};
}

QString questionFor(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::Location: return QStringLiteral("Allow \"Tachora\" to use your location?");
    case PermissionKind::Notifications: return QStringLiteral("\"Tachora\" Would Like to Send You Notifications");
    case PermissionKind::Camera: return QStringLiteral("\"Tachora\" Would Like to Access the Camera");
    case PermissionKind::Tracking:
        return QStringLiteral("Allow \"Tachora\" to track your activity across other companies' apps and websites?");
    }
    return {};
}

struct PendingPrompt
{
    PermissionKind kind;
    QString detail;
    PlatformPermissions::Answer answer;
};

// The platform shows one prompt at a time; later requests wait for the answer to the first.
std::deque<PendingPrompt> &queue()
{
    // A local static, created on first use and kept between turns, since requests outlive the call
    // that made them.
    static std::deque<PendingPrompt> pending;
    return pending;
}

void showFirst()
{
    const PendingPrompt &first = queue().front();
    // The platform asks once: a request answered while it waited gets that answer.
    if (const int status = PlatformPermissions::shared().status(first.kind); status != PlatformPermissions::NotDetermined) {
        // Copied out first: pop_front() destroys the entry that `first` refers to.
        const auto answer = first.answer;
        queue().pop_front();
        answer(status);
        // Goes on through the waiting requests. With two location requests queued, the answer to
        // the first settles the second here without another alert.
        if (!queue().empty())
            showFirst();
        return;
    }
    UIWindow *window = UIWindow::keyWindow();
    if (!window) {
        const auto answer = first.answer;
        queue().clear();
        answer(PlatformPermissions::NotDetermined);
        return;
    }
    auto *alert = new UIAlertController(localized(questionFor(first.kind)), QString(), UIAlertController::Style::Alert);
    for (const Choice &choice : choicesFor(first.kind, first.detail)) {
        // The button's handler runs long after this loop, so it holds its own copies of the status
        // and the answer rather than references into the queue.
        const int status = choice.status;
        const auto answer = first.answer;
        alert->addAction(new UIAlertAction(localized(QString::fromLatin1(choice.title)), UIAlertAction::Style::Default,
                                           [answer, status](UIAlertAction *) {
                                               queue().pop_front();
                                               answer(status);
                                               if (!queue().empty())
                                                   showFirst();
                                           }));
    }
    window->presentPlatformPrompt(alert);
}

// The prompt comes up on the next turn, over whatever screen the requesting code shows by then
// (a screen that asks and moves on in the same turn is not under it).
void prompt(PermissionKind kind, const QString &detail, const PlatformPermissions::Answer &answer)
{
    queue().push_back({kind, detail, answer});
    // Only the request that finds the queue empty starts the display: of three made in one turn,
    // the first brings the size to 1, and the others, at 2 and 3, just wait.
    if (queue().size() == 1)
        DispatchQueue::main().async(showFirst);
}
}

void installPermissionPrompts()
{
    PlatformPermissions::shared().setPrompter(prompt);
}
