/*
 * Registers the map's types with QML; this must run before QML that imports the module is loaded.
 */
#include "MapQmlTypes.h"

#include "MKMapView.h"
#include "MapItem.h"

#include <QQmlEngine>

void registerMapQmlTypes()
{
    qmlRegisterType<MapItem>("Tachora.Map", 1, 0, "MapItem");
    qmlRegisterUncreatableType<MKMapView>("Tachora.Map", 1, 0, "MKMapView",
                                          QStringLiteral("Map views are made by the screens"));
}
