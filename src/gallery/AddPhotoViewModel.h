#pragma once

#include "screenkit/SceneBuilder.h"

// The photo submission's view model: only the link back to the screen.
class AddPhotoViewModelDelegate
{
public:
    virtual ~AddPhotoViewModelDelegate() = default;
};

using AddPhotoViewModelProtocol = ViewModelProtocol<AddPhotoViewModelDelegate>;

class AddPhotoViewModel : public AddPhotoViewModelProtocol
{
};
