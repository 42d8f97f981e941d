#pragma once

#include <QUrl>
#include <QString>
#include <functional>
#include <optional>

// What the menu needs from outside its area, handed in by whoever builds it: the store
// addresses of this build and a way to stop a running recording before the routes go.
struct MenuContext
{
    // The store's write-a-review page of this app (Feedback).
    QUrl reviewAddress;
    // The app's short store link, shared with the recommendation (Share App).
    QUrl appStoreLink;
    // The maker's page of apps in the store (Other Applications).
    QUrl developerPage;
    // Stops the recording that runs, as the record button's stop does; nothing when none runs.
    std::function<void()> stopRecording;
    // Gives up what binds this installation to its signed-in identity, once its routes are gone;
    // the completion gets what failed, or nothing. Empty where the installation signs in to nothing.
    std::function<void(std::function<void(std::optional<QString>)>)> deleteIdentity;
};
