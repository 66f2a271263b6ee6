/*
 * Builds the drag image by cloning the model and letting a virtual hook trim the clone. The hook
 * variants read the size from the model's last layout, because a fresh clone has not been laid out
 * in that sizer, and write it as an absolute size into a style record that belongs to the copy
 * alone. The model itself is not changed, and rows the entity variant does not recognise fall back
 * to the default trimming.
 */
#include "gui/dnd/PrototypeCreator.h"

#include "gui/painted/LayoutSupport.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/styles/Styles.h"

#include <optional>

namespace {

constexpr double QUARTER_TURN = -90.0;

/// The inner size of the model's last layout in its sizer; none when it sits in no sizer.
std::optional<wxSize> laidOutInnerSize(LayoutSupport* model)
{
    const std::optional<PaintedSizer*> sizer = model->getContainingSizer();
    if (!sizer) {
        return std::nullopt;
    }
    const std::optional<PaintedSizerItem> item = (*sizer)->findSizerItem(model);
    if (!item) {
        return std::nullopt;
    }
    return item->getLayoutResult().getInnerBoundaries().GetSize();
}

// The comparison is exact, so a rotation of 90 or 270 does not count as a quarter turn here.
bool isQuarterTurned(const LayoutSupport* item)
{
    return item->getStyles()->getRotate() == QUARTER_TURN;
}

wxSize swapped(const wxSize& size)
{
    return wxSize(size.GetHeight(), size.GetWidth());
}

/// The copy's own style record. A clone keeps a shared record of its model (a panel's record
/// for all its rows), and trimming that would change every row: the copy gets a record of its
/// own, which it deletes with itself.
Styles* ownStyles(LayoutSupport* copy)
{
    Styles* styles = copy->getStyles();
    if (styles->isShared()) {
        Styles* own = styles->clone();
        // The shared flag is up just for the hand-over to setSharedStyles. Clearing it afterwards
        // marks the record as the copy's own, so a later call here finds an unshared record and
        // returns it without cloning again.
        own->setShared(true);
        copy->setSharedStyles(own);
        own->setShared(false);
        styles = own;
    }
    return styles;
}

}  // namespace

std::unique_ptr<LayoutSupport> PrototypeCreator::createPrototype(LayoutSupport* model)
{
    LayoutSupport* copy = model->clone();
    return std::unique_ptr<LayoutSupport>(useCreatePrototype(model, copy));
}

LayoutSupport* PrototypeCreator::useCreatePrototype(LayoutSupport*, LayoutSupport* copy)
{
    return copy;
}

LayoutSupport* DefaultPrototypeCreator::useCreatePrototype(LayoutSupport* model,
                                                           LayoutSupport* copy)
{
    if (const std::optional<wxSize> inner = laidOutInnerSize(model)) {
        Styles* styles = ownStyles(copy);
        styles->setMargin(BaseSize<int>(0));
        // A turned copy laid out 20 wide and 150 high gets the absolute size 150 by 20.
        styles->setAbsoluteSize(isQuarterTurned(copy) ? swapped(*inner) : *inner);
    }
    return copy;
}

LayoutSupport* PaintedEntityPrototypeCreator::useCreatePrototype(LayoutSupport* model,
                                                                 LayoutSupport* copy)
{
    auto* entityModel = dynamic_cast<PaintedEntity*>(model);
    auto* entityCopy = dynamic_cast<PaintedEntity*>(copy);
    if (entityModel == nullptr || entityCopy == nullptr) {
        return DefaultPrototypeCreator::useCreatePrototype(model, copy);
    }
    // Without a turn, a row laid out 200 by 20 with an arrow 12 wide and an indent of 16 becomes
    // 172 by 20. A turned row just has its sides swapped, with nothing deducted.
    if (const std::optional<wxSize> inner = laidOutInnerSize(model)) {
        wxSize size = *inner;
        if (isQuarterTurned(model)) {
            size = swapped(size);
        } else {
            if (entityModel->isWithCollapsible()) {
                if (const InnerScope* arrow = entityModel->findScope(ENTITY_SCOPE_COLLAPSE)) {
                    size.SetWidth(size.GetWidth() - arrow->getRect().GetWidth());
                }
            }
            if (entityModel->isWithLevelIndent()) {
                size.SetWidth(size.GetWidth() - entityModel->getIndent());
            }
        }
        Styles* styles = ownStyles(entityCopy);
        styles->setMargin(BaseSize<int>(0));
        styles->setAbsoluteSize(size);
    }
    // These switches also go off when the model sits in no sizer and the size was left alone.
    entityCopy->setWithClose(false);
    entityCopy->setWithLevelIndent(false);
    entityCopy->setWithCollapsible(false);
    // Clearing the flag goes together with concealing the scope under its id, so the copy's bar is
    // no longer exposed either way.
    if (entityCopy->isWithColorBar() && entityCopy->isExposeColorBarScope()) {
        entityCopy->setExposeColorBarScope(false);
        entityCopy->conceilInnerScope(ENTITY_SCOPE_COLOR_BAR);
    }
    return copy;
}
