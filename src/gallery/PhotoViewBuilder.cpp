/*
 * Assembles the gallery screen with its view model and sets databaseURL before handing it over,
 * because the screen opens that database in viewDidLoad.
 */
#include "PhotoViewBuilder.h"

#include "PhotoViewViewController.h"
#include "PhotoViewViewModel.h"

PhotoViewViewController *PhotoViewBuilder::make(const QString &databaseURL)
{
    auto *screen = buildScene<PhotoViewViewController, PhotoViewViewModel>(QStringLiteral("PhotoView"),
                                                                           QStringLiteral("PhotoViewViewController"));
    screen->databaseURL = databaseURL;
    return screen;
}
