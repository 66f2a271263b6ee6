#include "gui/managers/ManagerPins.h"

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
    if (item && current()) {
        current()(item);
    }
}

}  // namespace ManagerPins
