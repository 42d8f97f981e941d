#pragma once

// Makes `import Tachora.Map 1.0` offer MapItem (and know MKMapView as the type of its mapView).
void registerMapQmlTypes();
