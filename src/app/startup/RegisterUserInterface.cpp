#include "RegisterUserInterface.h"

#include "MessageDialogHooks.h"
#include "app/AppHooks.h"
#include "app/mainframe/MainFrame.h"

void registerUserInterface()
{
    // Each part of the user interface adds its registration here, lowest library first.
    registerMessageDialogs();
    AppHooks hooks = AppHooks::get();
    hooks.createMainWindow = [](const wxPoint& position, const wxSize& size) -> MainWindowLink* {
        return new MainFrame(position, size);
    };
    AppHooks::set(std::move(hooks));
}
