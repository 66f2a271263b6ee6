#include "RegisterUserInterface.h"

#include "gui/editor/InstallEditor.h"

void registerUserInterface()
{
    // Each part of the user interface adds its registration here, lowest library first.
    installEditor();
}
