#pragma once

#include "AppRouter.h"

// The composition root: created on first use during the launch and kept for the process.
class AppContainer
{
public:
    static AppContainer &shared();

    AppRouter &router() { return m_router; }

private:
    AppContainer() = default;
    AppRouter m_router;
};
