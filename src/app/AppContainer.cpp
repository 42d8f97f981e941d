/*
 * Builds the process-wide container on the first call and returns it thereafter.
 */
#include "AppContainer.h"

AppContainer &AppContainer::shared()
{
    static AppContainer container;
    return container;
}
