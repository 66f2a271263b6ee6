/*
 * Maps the run-time class of an element to the creator that makes its drag image, with a default
 * creator for classes not in the map. Registration and lookup both use a type index, so they agree
 * on the exact class.
 */
#include "gui/dnd/PrototypeFactory.h"

#include "gui/dnd/PrototypeCreator.h"
#include "gui/painted/LayoutSupport.h"

PrototypeFactory::PrototypeFactory() : m_defaultCreator(std::make_unique<DefaultPrototypeCreator>())
{
}

PrototypeFactory::~PrototypeFactory() = default;

void PrototypeFactory::add(std::unique_ptr<LayoutSupport> prototype,
                           std::unique_ptr<PrototypeCreator> creator)
{
    // Through this reference typeid sees the object's run-time class instead of the smart
    // pointer's type.
    LayoutSupport& key = *prototype;
    add(std::type_index(typeid(key)), std::move(creator));
}

void PrototypeFactory::add(std::type_index type, std::unique_ptr<PrototypeCreator> creator)
{
    m_creators.try_emplace(type, std::move(creator));
}

std::unique_ptr<LayoutSupport> PrototypeFactory::createPrototype(LayoutSupport* model)
{
    if (model == nullptr) {
        throw std::bad_typeid();
    }
    const auto found = m_creators.find(std::type_index(typeid(*model)));
    PrototypeCreator& creator = found != m_creators.end() ? *found->second : *m_defaultCreator;
    return creator.createPrototype(model);
}
