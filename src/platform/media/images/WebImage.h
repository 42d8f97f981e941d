#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class UIImageView;

// How a picture from an address is shown in an image view.
struct WebImageOptions
{
    QString placeholder;               // image asset shown until the picture arrives; none when missing
    bool showsActivityIndicator = false; // a spinner over the view while loading
    double scale = 1;                  // pixels per point of the loaded picture
    double fadeSeconds = 0;            // cross-fade from the placeholder when the picture arrives
};

// Loads the picture at `url` through the image loader into `view`. The view shows the
// placeholder at once; a picture that is refused or broken leaves the placeholder (the reason
// is logged). Asking again for the same view (a reused cell) drops the earlier request's
// result. With no address nothing is loaded and the placeholder stays.
void setImageWithURL(UIImageView *view, const std::optional<QUrl> &url, const WebImageOptions &options);

// The address a record's text names, or none when the text is not a valid absolute address
// (the empty text included).
std::optional<QUrl> imageAddress(const QString &text);
