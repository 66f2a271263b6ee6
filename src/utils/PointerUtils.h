#pragma once

#include <memory>

namespace PointerUtils {

/// Two weak references are equal when both are empty or expired, or both lock to the same
/// object.
template <typename T> bool equalsPointer(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b)
{
    return a.lock().get() == b.lock().get();
}

}  // namespace PointerUtils
