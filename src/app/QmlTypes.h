#pragma once

// Registers the QML types of every renderer the app's scenes use (kit, media, map).
void registerAppQmlTypes();
