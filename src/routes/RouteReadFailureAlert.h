#pragma once

class UIViewController;
struct DatabaseError;

// Tells the user over `presenter` that the archive's routes could not be read, and why.
void showRouteReadFailure(UIViewController *presenter, const DatabaseError &error);
