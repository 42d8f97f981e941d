#pragma once

#include "AppRouter.h"

class InstallationSignIn;

// The composition root: created on first use during the launch and kept for the process.
class AppContainer
{
public:
    static AppContainer &shared();

    AppRouter &router() { return m_router; }
    // The installation's sign-in on a hosted database; null where it signs in to nothing.
    InstallationSignIn *signIn() const { return m_signIn; }
    void setSignIn(InstallationSignIn *signIn) { m_signIn = signIn; }

private:
    AppContainer() = default;
    AppRouter m_router;
    InstallationSignIn *m_signIn = nullptr; // owned by the launch (AppDelegate)
};
