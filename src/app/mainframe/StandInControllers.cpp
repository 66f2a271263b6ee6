#include "app/mainframe/StandInControllers.h"

PinBoard* PinBoard::getInstance(wxTopLevelWindow*)
{
    static auto* const instance = new PinBoard();
    return instance;
}

Q7XAccountCoordinator* Q7XAccountCoordinator::getInstance()
{
    static auto* const instance = new Q7XAccountCoordinator();
    return instance;
}
