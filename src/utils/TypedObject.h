#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

/// Run-time type tags. A tag enumeration gives each tagged class one bit (its value); the tag set
/// of a class is its own bit, the bits of all its tagged bases and the bit 1. An object carries,
/// per tag enumeration it is tagged with, the value and tag set of its most derived tagged class,
/// so code can ask "exactly a memo?" or "a code or derived from one?" without a dynamic cast.
class TypedObjectBase {
public:
    /// The tag of one enumeration: `hash` identifies the enumeration (see `typeKey`), `mask` is
    /// the tag set and `exact` the value.
    struct TypeAspect {
        const void* hash = nullptr;
        std::uint64_t mask = 0;
        std::uint64_t exact = 0;
    };

    /// A key that is the same for every use of the enumeration E and differs between
    /// enumerations.
    template <class E> static const void* typeKey()
    {
        static const char hash = 0;
        return &hash;
    }

    TypedObjectBase() = default;
    /// The copy gets its own list of further aspects.
    TypedObjectBase(const TypedObjectBase& other);
    TypedObjectBase& operator=(const TypedObjectBase& other);
    virtual ~TypedObjectBase();

    /// Stores the aspect in an inline place when one is free, else appends it to the list.
    void appendTypeAspect(const TypeAspect& aspect);

    /// Whether the object's tag set for E shares a bit with `value` (it is a `value` or derived
    /// from one). False when the object carries no tag of E.
    template <class E> bool matchesType(E value) const
    {
        const TypeAspect* aspect = findAspect(typeKey<E>());
        return aspect != nullptr && (aspect->mask & static_cast<std::uint64_t>(value)) != 0;
    }

    /// Whether the object's value for E is `value` (it is exactly a `value`).
    template <class E> bool matchesExactType(E value) const
    {
        const TypeAspect* aspect = findAspect(typeKey<E>());
        return aspect != nullptr && aspect->exact == static_cast<std::uint64_t>(value);
    }

protected:
    /// Replaces the aspect with the same `hash`, or appends the aspect when there is none.
    void putTypeAspect(const TypeAspect& aspect);

private:
    const TypeAspect* findAspect(const void* hash) const;
    /// The place of the aspect with this `hash`, or null.
    const TypeAspect* const* findSlot(const void* hash) const;
    /// The process's one copy of an aspect equal to `aspect`; it lives as long as the process.
    static const TypeAspect* intern(const TypeAspect& aspect);

    // Codings, comments and the other passages carry two enumerations (their passage kind and
    // their data-item kind): both fit inline, so the many passages of a project need no list.
    // A tagged class has the same aspects in every object, so an object keeps pointers to
    // shared copies: a project's hundred thousand codings would otherwise hold 48 bytes each.
    static constexpr std::size_t INLINE_ASPECTS = 2;
    // The inline places in use come first; null marks a free one.
    std::array<const TypeAspect*, INLINE_ASPECTS> m_aspects{};
    std::unique_ptr<std::vector<const TypeAspect*>> m_moreAspects;
};

/// The tag of one enumeration E on an object, readable directly for E; every tagged class of E
/// derives from it (the classes' constructors call `setTag`, most derived last).
template <class E> class TypedObject : public virtual TypedObjectBase {
public:
    ~TypedObject() override = default;

    E getTagValue() const { return static_cast<E>(m_tagValue); }
    std::uint64_t getTagSet() const { return m_tagSet; }

protected:
    TypedObject() = default;

    /// Called by each tagged class's constructor with its own value and tag set.
    void setTag(E value, std::uint64_t tagSet)
    {
        m_tagValue = static_cast<std::uint64_t>(value);
        m_tagSet = tagSet;
        putTypeAspect({typeKey<E>(), tagSet, m_tagValue});
    }

private:
    std::uint64_t m_tagValue = 0;
    std::uint64_t m_tagSet = 0;
};
