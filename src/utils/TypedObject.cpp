#include "utils/TypedObject.h"

#include <utility>

TypedObjectBase::TypedObjectBase(const TypedObjectBase& other)
    : m_aspect(other.m_aspect), m_aspectUsed(other.m_aspectUsed)
{
    if (other.m_moreAspects) {
        m_moreAspects = std::make_unique<std::vector<TypeAspect>>(*other.m_moreAspects);
    }
}

TypedObjectBase& TypedObjectBase::operator=(const TypedObjectBase& other)
{
    if (this != &other) {
        m_aspect = other.m_aspect;
        m_aspectUsed = other.m_aspectUsed;
        m_moreAspects = other.m_moreAspects
                            ? std::make_unique<std::vector<TypeAspect>>(*other.m_moreAspects)
                            : nullptr;
    }
    return *this;
}

TypedObjectBase::~TypedObjectBase() = default;

void TypedObjectBase::appendTypeAspect(const TypeAspect& aspect)
{
    if (!m_aspectUsed) {
        m_aspect = aspect;
        m_aspectUsed = true;
        return;
    }
    if (!m_moreAspects) {
        m_moreAspects = std::make_unique<std::vector<TypeAspect>>();
    }
    m_moreAspects->push_back(aspect);
}

void TypedObjectBase::putTypeAspect(const TypeAspect& aspect)
{
    if (TypeAspect* existing = findAspect(aspect.hash)) {
        *existing = aspect;
    } else {
        appendTypeAspect(aspect);
    }
}

const TypedObjectBase::TypeAspect* TypedObjectBase::findAspect(const void* hash) const
{
    if (m_aspectUsed && m_aspect.hash == hash) {
        return &m_aspect;
    }
    if (m_moreAspects) {
        for (const TypeAspect& aspect : *m_moreAspects) {
            if (aspect.hash == hash) {
                return &aspect;
            }
        }
    }
    return nullptr;
}

TypedObjectBase::TypeAspect* TypedObjectBase::findAspect(const void* hash)
{
    return const_cast<TypeAspect*>(std::as_const(*this).findAspect(hash));
}
