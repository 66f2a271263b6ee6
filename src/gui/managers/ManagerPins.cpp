#include "gui/managers/ManagerPins.h"

#include "controllers/wiring/PinRequests.h"
#include "data/Memoable.h"

#include <utility>

namespace ManagerPins {

namespace {

PinCall& current()
{
    static PinCall call;
    return call;
}

}  // namespace

PinCall setPinCall(PinCall call)
{
    return std::exchange(current(), std::move(call));
}

void addAsPin(const std::shared_ptr<Memoable>& item)
{
    if (!item) {
        return;
    }
    if (current()) {
        current()(item);
        return;
    }
    PinRequests::getPinBoard().addPinable(Pinable(item), DocRange(), std::wstring(), SEARCH_PLAIN);
}

}  // namespace ManagerPins
