#pragma once

#include "platform/ui/UIStoryboard.h"

#include <memory>

// The view-model side every screen shares: the one member is a link back to the screen.
template<typename Delegate>
struct ViewModelProtocol
{
    virtual ~ViewModelProtocol() = default;
    Delegate *delegate = nullptr;
};

// The construction procedure of every builder's `make`: the scene of the storyboard as the
// expected controller class (a missing scene or another class stops the program), a new view
// model with a null delegate stored in the controller, then the delegate set to the controller.
// The view is not loaded yet; the screen starts up when it is first shown.
template<typename Controller, typename ViewModel>
Controller *buildScene(const QString &storyboard, const QString &identifier)
{
    auto *controller = UIStoryboard(storyboard).instantiate<Controller>(identifier);
    controller->viewModel = std::make_unique<ViewModel>();
    controller->viewModel->delegate = controller;
    return controller;
}
