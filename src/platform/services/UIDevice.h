#pragma once

#include <QString>
#include <optional>

// The device as the screens ask about it.
class UIDevice
{
public:
    enum class Idiom { Phone, Pad };

    // A UUID made once per installation, in its 36-character text form. It is kept in the
    // platform's own state file in the data directory (not in the user defaults, which the app
    // may clear); none when it can neither be read nor stored. A damaged file is moved aside,
    // with a warning naming it, before a new identifier takes its place.
    static std::optional<QString> identifierForVendor();

    // The tablet idiom when the screen's shorter side is at least 768 points.
    static Idiom userInterfaceIdiom();
};
