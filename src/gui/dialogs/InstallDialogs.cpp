/*
 * Passes the set-up on to WaitingDialogs in a single call.
 */
#include "gui/dialogs/InstallDialogs.h"

#include "gui/dialogs/WaitingDialogs.h"

void installDialogs()
{
    WaitingDialogs::recordToolkitDialogs();
}
