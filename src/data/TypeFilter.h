#pragma once

#include "utils/TypedObject.h"

#include <functional>
#include <type_traits>

/// A predicate over items of class T, mostly built from type tags: `of` accepts a tag value and
/// everything derived from it, `exact` only the value itself. Filters are copied by value and
/// combined with `||`.
///
///     auto plainMemos = TypeFilter<Memo>::exact(DataItemType::MEMO);
template <class T> class TypeFilter {
public:
    using Predicate = std::function<bool(const T&)>;

    /// Accepts every item.
    TypeFilter() : m_predicate([](const T&) { return true; }) {}
    /// `predicate` must not be empty.
    explicit TypeFilter(Predicate predicate) : m_predicate(std::move(predicate)) {}

    /// Accepts an item whose tag set for E shares a bit with `value`.
    template <class E> static TypeFilter of(E value)
    {
        return TypeFilter([value](const T& item) {
            if constexpr (std::is_base_of_v<TypedObject<E>, T>) {
                return (static_cast<const TypedObject<E>&>(item).getTagSet() &
                        static_cast<std::uint64_t>(value)) != 0;
            } else {
                return static_cast<const TypedObjectBase&>(item).matchesType(value);
            }
        });
    }

    /// Accepts an item whose value for E is `value`.
    template <class E> static TypeFilter exact(E value)
    {
        return TypeFilter([value](const T& item) {
            if constexpr (std::is_base_of_v<TypedObject<E>, T>) {
                return static_cast<const TypedObject<E>&>(item).getTagValue() == value;
            } else {
                return static_cast<const TypedObjectBase&>(item).matchesExactType(value);
            }
        });
    }

    /// Accepts what this filter accepts, and otherwise what `other` accepts; `other` is not asked
    /// when this filter accepts.
    TypeFilter operator||(const TypeFilter& other) const
    {
        return TypeFilter([first = m_predicate, second = other.m_predicate](const T& item) {
            return first(item) || second(item);
        });
    }

    bool operator()(const T& item) const { return m_predicate(item); }

private:
    Predicate m_predicate;
};
