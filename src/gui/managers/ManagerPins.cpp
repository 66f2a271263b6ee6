#include "gui/managers/ManagerPins.h"

#include "controllers/wiring/PinRequests.h"
#include "data/Memoable.h"

namespace ManagerPins {

void addAsPin(const std::shared_ptr<Memoable>& item)
{
    if (item) {
        PinRequests::getPinBoard().addPinable(Pinable(item), DocRange(), std::wstring(),
                                              SEARCH_PLAIN);
    }
}

}  // namespace ManagerPins
