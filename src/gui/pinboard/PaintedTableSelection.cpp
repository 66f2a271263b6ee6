/*
 * Paints a table cell's selection as a horizontal row of entities, one for the row item and one
 * for the column's code. The factory picks the theme, builds the entities and adds them through
 * addEntity, which enters each in both the sizer and m_entities. Later theme and highlight changes
 * are passed on by walking m_entities, so the two lists have to hold the same objects.
 */
#include "gui/pinboard/PaintedTableSelection.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/TableCell.h"
#include "data/Text.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

namespace {

constexpr Theme SELECTION_POPUP_THEME = 39;
constexpr Theme SELECTION_BOARD_THEME = 41;

// The shifted one is 64 bits wide because type bits can lie above 31, where shifting a plain int
// would overflow.
constexpr std::uint64_t TABLE_SELECTION_SET = PGF_SET_SIZER |
                                              (std::uint64_t{1} << PGF_BIT_BOX_SIZER) |
                                              (std::uint64_t{1} << PGF_BIT_TABLE_SELECTION);

PaintedEntity* rowItemEntity(const TableCell::RowItem& item, Theme theme)
{
    // The first kind present wins, in the order text, group, dialog, code; an item with none of
    // them yields null and the caller adds nothing.
    if (item.getText()) {
        return new PaintedText(item.getText(), false, theme);
    }
    if (item.getGroup()) {
        return new PaintedGroup(item.getGroup(), false, theme);
    }
    if (item.getDialog()) {
        return new PaintedAIDialog(item.getDialog(), false, theme);
    }
    if (item.getCode()) {
        return new PaintedCode(item.getCode(), false, theme);
    }
    return nullptr;
}

}  // namespace

PaintedTableSelection::PaintedTableSelection() : PaintedBoxSizer(2, wxHORIZONTAL)
{
    setTag(pgfTypeBit(PGF_BIT_TABLE_SELECTION), TABLE_SELECTION_SET);
    setTheme(SELECTION_POPUP_THEME);
}

PaintedTableSelection::PaintedTableSelection(const PaintedTableSelection& other)
    : TypedObjectBase(other), PaintedBoxSizer(other)
{
    // The copied items are new objects; the list is rebuilt from them.
    setTag(pgfTypeBit(PGF_BIT_TABLE_SELECTION), TABLE_SELECTION_SET);
    for (const PaintedSizerItem& item : getSizerItems()) {
        // Copying m_entities from the other selection would leave this one theming and
        // highlighting the other's rows. Sizer items that are no PaintedEntity are passed over.
        if (auto* row = dynamic_cast<PaintedEntity*>(item.getReference().getPainted())) {
            m_entities.push_back(row);
        }
    }
}

PaintedTableSelection* PaintedTableSelection::clone() const
{
    return new PaintedTableSelection(*this);
}

PaintedTableSelection* PaintedTableSelection::create(const TableCell& cell, bool inPopup)
{
    auto* selection = new PaintedTableSelection();
    selection->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    const Theme theme = inPopup ? SELECTION_POPUP_THEME : SELECTION_BOARD_THEME;
    selection->setTheme(theme);
    if (cell.getRowItem()) {
        if (PaintedEntity* row = rowItemEntity(*cell.getRowItem(), theme)) {
            selection->addEntity(row);
        }
    }
    if (cell.getColItem() && cell.getColItem()->getCode()) {
        selection->addEntity(new PaintedCode(cell.getColItem()->getCode(), false, theme));
    }
    if (!selection->m_entities.empty()) {
        // Only the last entity gets the close mark: with a text row and a code column that is the
        // code, without a column code it is the text. A cell with neither gives an empty
        // selection, not null.
        selection->m_entities.back()->setWithClose(true);
    }
    return selection;
}

void PaintedTableSelection::addEntity(PaintedEntity* row)
{
    // Equal proportions let the entities share the width evenly.
    row->getStyles()->setProportion(1);
    m_entities.push_back(row);
    addPainted(row);
}

void PaintedTableSelection::useApplyTheme(Theme theme)
{
    for (PaintedEntity* row : m_entities) {
        row->applyTheme(theme);
    }
}

void PaintedTableSelection::useHighlight()
{
    for (PaintedEntity* row : m_entities) {
        row->setHighlighted(true);
    }
}
