#pragma once

// Registers every storyboard scene of the app with its controller class (once).
void registerScenes();
