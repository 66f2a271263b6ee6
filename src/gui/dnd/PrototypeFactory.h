#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

class LayoutSupport;
class PrototypeCreator;

/// Chooses the creator of a drag image by the exact run-time class of the dragged element: a
/// subclass of a registered class does not match and gets the default creator.
class PrototypeFactory {
public:
    PrototypeFactory();
    virtual ~PrototypeFactory();

    /// Registers `creator` for the run-time class of `prototype`, which only serves as the key
    /// and is destroyed here. A class registered already keeps its first creator.
    void add(std::unique_ptr<LayoutSupport> prototype, std::unique_ptr<PrototypeCreator> creator);
    /// Registers `creator` for exactly the class `T`, without building an instance of it.
    template <class T> void add(std::unique_ptr<PrototypeCreator> creator)
    {
        add(std::type_index(typeid(T)), std::move(creator));
    }
    bool hasCreatorFor(const std::type_info& type) const
    {
        return m_creators.count(std::type_index(type)) != 0;
    }

    /// The drag image of `model`, made by the creator of its exact class or the default one.
    /// A null model is a programming error (`std::bad_typeid`).
    std::unique_ptr<LayoutSupport> createPrototype(LayoutSupport* model);

private:
    void add(std::type_index type, std::unique_ptr<PrototypeCreator> creator);

    std::unique_ptr<PrototypeCreator> m_defaultCreator;
    std::map<std::type_index, std::unique_ptr<PrototypeCreator>> m_creators;
};
