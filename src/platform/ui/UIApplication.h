#pragma once

#include <QHash>
#include <QObject>
#include <QUrl>
#include <functional>

// The running app as the platform sees it: opening addresses, the idle timer, the idiom.
class UIApplication : public QObject
{
    Q_OBJECT
public:
    enum class Idiom { Phone, Pad };
    using OpenCompletion = std::function<void(bool success)>;
    using URLHandler = std::function<bool(const QUrl &url)>;

    // The address of this app's page in the platform settings.
    static QString openSettingsURLString() { return QStringLiteral("app-settings:"); }

    static UIApplication &shared();

    // Hands the address to the handler of its scheme (the platform's settings page, the
    // browser...). The completion runs on the main queue with whether it was opened.
    void openURL(const QUrl &url, OpenCompletion completion = {});
    void registerURLHandler(const QString &scheme, URLHandler handler);
    QUrl lastOpenedURL() const { return m_lastOpened; }

    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled);
    Idiom userInterfaceIdiom() const { return Idiom::Phone; }

signals:
    void idleTimerChanged(bool disabled);
    void becameActive();

private:
    UIApplication() = default;
    QHash<QString, URLHandler> m_handlers;
    QUrl m_lastOpened;
    bool m_idleTimerDisabled = false;
};
