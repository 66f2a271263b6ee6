#pragma once

#include "gui/painted/rows/PaintedEntity.h"

#include <wx/string.h>

#include <memory>
#include <type_traits>
#include <utility>

class Memoable;

/// An entity row of one data item that it holds weakly and locks at every use: by default the
/// label is the item's name and the entity the item itself, both empty once the item is gone.
/// `bit` is the row class's own run-time type bit. A source file that defines a class derived
/// from a row class includes the item's header, since the derived class's table of virtual
/// operations instantiates the defaults.
template <class Item> class PaintedItemRow : public PaintedEntity {
public:
    wxString getLabel() const override
    {
        const auto item = m_item.lock();
        return item ? wxString(item->getName()) : wxString();
    }

    std::shared_ptr<Memoable> getMemoableShPtr() const override
    {
        if constexpr (std::is_convertible_v<Item*, Memoable*>) {
            return m_item.lock();
        } else {
            return nullptr;
        }
    }

protected:
    PaintedItemRow(std::weak_ptr<Item> item, bool withClose, Theme theme, int bit)
        : PaintedEntity(withClose, theme), m_item(std::move(item))
    {
        tagRow(bit);
    }
    PaintedItemRow(Styles* styles, std::weak_ptr<Item> item, bool withClose, int bit)
        : PaintedEntity(styles, withClose), m_item(std::move(item))
    {
        tagRow(bit);
    }
    /// The entity row's copy and the same item.
    PaintedItemRow(const PaintedItemRow& other, int bit)
        : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_item(other.m_item)
    {
        tagRow(bit);
    }

    const std::weak_ptr<Item>& item() const { return m_item; }
    void setItem(const std::weak_ptr<Item>& item) { m_item = item; }

private:
    void tagRow(int bit)
    {
        TypedObject<PGFItemType>::setTag(pgfTypeBit(bit), pgfRowSet(PGF_SET_ENTITY, bit));
    }

    std::weak_ptr<Item> m_item;
};
