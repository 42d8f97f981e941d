#pragma once

#include "screenkit/SceneBuilder.h"

// The settings screen's view model links back to the screen and asks nothing of it.
class SettingsViewModelDelegate
{
public:
    virtual ~SettingsViewModelDelegate() = default;
};

using SettingsViewModelProtocol = ViewModelProtocol<SettingsViewModelDelegate>;

class SettingsViewModel : public SettingsViewModelProtocol
{
};
