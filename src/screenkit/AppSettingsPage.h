#pragma once

// Opens this app's page in the platform settings, where its permissions can be changed.
void openAppSettings();
