#include "utils/TypedObject.h"

#include <utility>

TypedObjectBase::TypedObjectBase(const TypedObjectBase& other)
    : m_aspects(other.m_aspects), m_aspectsUsed(other.m_aspectsUsed)
{
    if (other.m_moreAspects) {
        m_moreAspects = std::make_unique<std::vector<TypeAspect>>(*other.m_moreAspects);
    }
}

TypedObjectBase& TypedObjectBase::operator=(const TypedObjectBase& other)
{
    if (this != &other) {
        m_aspects = other.m_aspects;
        m_aspectsUsed = other.m_aspectsUsed;
        m_moreAspects = other.m_moreAspects
                            ? std::make_unique<std::vector<TypeAspect>>(*other.m_moreAspects)
                            : nullptr;
    }
    return *this;
}

TypedObjectBase::~TypedObjectBase() = default;

void TypedObjectBase::appendTypeAspect(const TypeAspect& aspect)
{
    if (m_aspectsUsed < INLINE_ASPECTS) {
        m_aspects[m_aspectsUsed++] = aspect;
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
    for (std::size_t k = 0; k < m_aspectsUsed; ++k) {
        if (m_aspects[k].hash == hash) {
            return &m_aspects[k];
        }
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
