#include "RegisterUserInterface.h"

void registerUserInterface()
{
    // Each part of the user interface adds its registration here, lowest library first.
}
