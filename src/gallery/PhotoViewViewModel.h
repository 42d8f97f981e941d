#pragma once

#include "screenkit/SceneBuilder.h"

// The gallery's view model: only the link back to the screen.
class PhotoViewViewModelDelegate
{
public:
    virtual ~PhotoViewViewModelDelegate() = default;
};

using PhotoViewViewModelProtocol = ViewModelProtocol<PhotoViewViewModelDelegate>;

class PhotoViewViewModel : public PhotoViewViewModelProtocol
{
};
