#pragma once

#include <memory>

class Memoable;

/// The side panels' way to the pinboard, which puts an item's comment on the board through the
/// installed pin board calls (`PinRequests`).
namespace ManagerPins {

/// Pins the item's comment; nothing for null.
void addAsPin(const std::shared_ptr<Memoable>& item);

}  // namespace ManagerPins
