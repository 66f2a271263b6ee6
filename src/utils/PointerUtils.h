#pragma once

#include <list>
#include <memory>
#include <vector>

namespace PointerUtils {

/// Two weak references are equal when both are empty or expired, or both lock to the same
/// object.
template <typename T> bool equalsPointer(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b)
{
    return a.lock().get() == b.lock().get();
}

/// The live items of a list of weak references as strong references, in list order; expired
/// ones are left out.
template <typename T>
std::vector<std::shared_ptr<T>> lockListToVector(const std::list<std::weak_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const auto& weak : list) {
        if (auto strong = weak.lock()) {
            out.push_back(std::move(strong));
        }
    }
    return out;
}

}  // namespace PointerUtils
