/*
 * Registers the player type anonymously: QML can use it as a property's type but cannot create
 * one.
 */
#include "MediaQmlTypes.h"

#include "LottieAnimationPlayer.h"
#include "LottieItem.h"
#include "picker/ThumbnailItem.h"

#include <QtQml>

void registerMediaQmlTypes()
{
    qmlRegisterType<LottieItem>("Tachora.Media", 1, 0, "LottieItem");
    qmlRegisterAnonymousType<LottieAnimationPlayer>("Tachora.Media", 1);
    qmlRegisterType<ThumbnailItem>("Tachora.Media", 1, 0, "ThumbnailItem");
}
