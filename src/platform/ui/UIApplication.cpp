/*
 * Opens addresses through a handler registered for their scheme, else through the desktop, and
 * keeps the idle-timer flag, which signals only real changes.
 */
#include "UIApplication.h"

#include "platform/foundation/DispatchQueue.h"

#include <QDesktopServices>

UIApplication &UIApplication::shared()
{
    static UIApplication application;
    return application;
}

void UIApplication::openURL(const QUrl &url, OpenCompletion completion)
{
    // Recorded before the attempt, so an address that fails to open is kept too.
    m_lastOpened = url;
    auto handler = m_handlers.constFind(url.scheme());
    const bool opened = handler != m_handlers.constEnd() ? (*handler)(url) : QDesktopServices::openUrl(url);
    if (!opened)
        qInfo("Could not open %s", qPrintable(url.toString()));
    if (completion)
        DispatchQueue::main().async([completion, opened] { completion(opened); });
}

// Registering a scheme again replaces its handler. QUrl reports schemes in lower case, so the key
// must be lower case to match.
void UIApplication::registerURLHandler(const QString &scheme, URLHandler handler)
{
    m_handlers.insert(scheme, std::move(handler));
}

void UIApplication::setIdleTimerDisabled(bool disabled)
{
    if (m_idleTimerDisabled == disabled)
        return;
    m_idleTimerDisabled = disabled;
    emit idleTimerChanged(disabled);
}
