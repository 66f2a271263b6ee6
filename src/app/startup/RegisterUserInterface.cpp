#include "RegisterUserInterface.h"

#include "RegisterDragAndDrop.h"

void registerUserInterface()
{
    // Each part of the user interface adds its registration here, lowest library first.
    registerDragAndDrop();
}
