#include "app/mainframe/StandInControllers.h"

PinBoard* PinBoard::getInstance(wxTopLevelWindow*)
{
    static auto* const instance = new PinBoard();
    return instance;
}
