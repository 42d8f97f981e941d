/*
 * Builds the photo-sending scene and sets its database URL before returning it, because the screen
 * reads that URL once, in viewDidLoad.
 */
#include "AddPhotoBuilder.h"

#include "AddPhotoViewController.h"
#include "AddPhotoViewModel.h"

AddPhotoViewController *AddPhotoBuilder::make(const QString &databaseURL)
{
    auto *screen = buildScene<AddPhotoViewController, AddPhotoViewModel>(QStringLiteral("AddPhoto"),
                                                                         QStringLiteral("AddPhotoViewController"));
    screen->databaseURL = databaseURL;
    return screen;
}
