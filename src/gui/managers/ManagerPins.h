#pragma once

#include <functional>
#include <memory>

class Memoable;

/// The side panels' way to the pinboard, which puts an item's comment on the board. Without an
/// installed call the request goes to the shared pin board calls (`PinRequests`).
namespace ManagerPins {

using PinCall = std::function<void(const std::shared_ptr<Memoable>&)>;

/// Installs `call` (empty: nothing happens) and returns the previous one.
PinCall setPinCall(PinCall call);
/// Pins the item's comment; nothing for null.
void addAsPin(const std::shared_ptr<Memoable>& item);

}  // namespace ManagerPins
