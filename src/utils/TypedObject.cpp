#include "utils/TypedObject.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

bool sameAspect(const TypedObjectBase::TypeAspect& a, const TypedObjectBase::TypeAspect& b)
{
    return a.hash == b.hash && a.mask == b.mask && a.exact == b.exact;
}

}  // namespace

TypedObjectBase::TypedObjectBase(const TypedObjectBase& other) : m_aspects(other.m_aspects)
{
    if (other.m_moreAspects) {
        m_moreAspects = std::make_unique<std::vector<const TypeAspect*>>(*other.m_moreAspects);
    }
}

TypedObjectBase& TypedObjectBase::operator=(const TypedObjectBase& other)
{
    if (this != &other) {
        m_aspects = other.m_aspects;
        m_moreAspects = other.m_moreAspects
                            ? std::make_unique<std::vector<const TypeAspect*>>(*other.m_moreAspects)
                            : nullptr;
    }
    return *this;
}

TypedObjectBase::~TypedObjectBase() = default;

const TypedObjectBase::TypeAspect* TypedObjectBase::intern(const TypeAspect& aspect)
{
    // Objects are made by the thousand of a few classes: each thread remembers the copies it
    // was given last and asks the shared table, under its lock, only for others.
    constexpr std::size_t REMEMBERED = 64;
    thread_local std::array<const TypeAspect*, REMEMBERED> remembered{};
    const std::size_t slot =
        (reinterpret_cast<std::uintptr_t>(aspect.hash) + aspect.exact * 31 + aspect.mask * 7) %
        REMEMBERED;
    if (remembered[slot] != nullptr && sameAspect(*remembered[slot], aspect)) {
        return remembered[slot];
    }
    // Never destroyed: objects may still be asked for their type while the process ends. The
    // table holds one entry per tagged class and enumeration, a few hundred at most.
    static std::mutex* const lock = new std::mutex;
    static std::deque<TypeAspect>* const table = new std::deque<TypeAspect>;
    const std::lock_guard<std::mutex> guard(*lock);
    const TypeAspect* found = nullptr;
    for (const TypeAspect& known : *table) {
        if (sameAspect(known, aspect)) {
            found = &known;
            break;
        }
    }
    if (found == nullptr) {
        found = &table->emplace_back(aspect);
    }
    remembered[slot] = found;
    return found;
}

void TypedObjectBase::appendTypeAspect(const TypeAspect& aspect)
{
    const TypeAspect* shared = intern(aspect);
    for (const TypeAspect*& place : m_aspects) {
        if (place == nullptr) {
            place = shared;
            return;
        }
    }
    if (!m_moreAspects) {
        m_moreAspects = std::make_unique<std::vector<const TypeAspect*>>();
    }
    m_moreAspects->push_back(shared);
}

void TypedObjectBase::putTypeAspect(const TypeAspect& aspect)
{
    if (const TypeAspect* const* existing = findSlot(aspect.hash)) {
        *const_cast<const TypeAspect**>(existing) = intern(aspect);
    } else {
        appendTypeAspect(aspect);
    }
}

const TypedObjectBase::TypeAspect* TypedObjectBase::findAspect(const void* hash) const
{
    const TypeAspect* const* slot = findSlot(hash);
    return slot == nullptr ? nullptr : *slot;
}

const TypedObjectBase::TypeAspect* const* TypedObjectBase::findSlot(const void* hash) const
{
    // The inline places are filled first, so an empty one ends them.
    for (const TypeAspect* const& aspect : m_aspects) {
        if (aspect == nullptr) {
            return nullptr;
        }
        if (aspect->hash == hash) {
            return &aspect;
        }
    }
    if (m_moreAspects) {
        for (const TypeAspect* const& aspect : *m_moreAspects) {
            if (aspect->hash == hash) {
                return &aspect;
            }
        }
    }
    return nullptr;
}
