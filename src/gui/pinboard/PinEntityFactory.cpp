/*
 * Turns a pinable item into a painted header row. Most kinds get a row of their own class, wrapped
 * in a horizontal sizer; table selections bring a ready sizer. createPinEntity picks the kind,
 * then attaches the item to the sizer as user data and puts the tack icon on the row. The icon
 * functions find that row through findEntity, so they need the sizer alone and not the kind.
 */
#include "gui/pinboard/PinEntityFactory.h"

#include "data/Pinable.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMetaInfo.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedDocRange.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/pinboard/PaintedTableSelection.h"
#include "gui/pinboard/PinableUserData.h"
#include "gui/styles/BaseSizes.h"

namespace PinEntityFactory {

namespace {

// Has to match the theme the popup passes for its entries, since createTableSelectionPinEntity
// compares against it.
constexpr Theme ENTITY_POPUP_THEME = 39;

PaintedSizer* wrap(PaintedEntity* row)
{
    // With proportion 1 the row, the sizer's single item, takes the whole width.
    row->getStyles()->setProportion(1);
    auto* sizer = new PaintedBoxSizer(1, wxHORIZONTAL);
    sizer->addPainted(row);
    return sizer;
}

}  // namespace

PaintedSizer* createTextCommentPinEntity(const std::weak_ptr<Text>& text, Theme theme)
{
    return wrap(new PaintedText(text, true, theme));
}

PaintedSizer* createCodeCommentPinEntity(const std::weak_ptr<Code>& code, Theme theme)
{
    auto* row = new PaintedCode(code, true, theme);
    row->setLabelWithPath(true);
    return wrap(row);
}

PaintedSizer* createGroupCommentPinEntity(const std::weak_ptr<Group>& group, Theme theme)
{
    // Here the theme reaches the row through its styles object, which also carries the standard
    // height.
    auto* styles = new GroupStyles(theme);
    styles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    return wrap(new PaintedGroup(styles, group, true));
}

PaintedSizer* createAIDialogCommentPinEntity(const std::weak_ptr<AIDialog>& dialog, Theme theme)
{
    return wrap(new PaintedAIDialog(dialog, true, theme));
}

PaintedSizer* createAIMetaInfoPinEntity(const std::shared_ptr<AIMetaInfo>& info, Theme theme)
{
    return wrap(new PaintedAIMetaInfo(info, true, theme));
}

PaintedSizer* createDocRangePinEntity(const DocRange& range, Theme theme)
{
    return wrap(new PaintedDocRange(range, true, theme));
}

PaintedSizer* createTableSelectionPinEntity(const TableCell& cell, Theme theme)
{
    // The theme itself is not passed on: 39 gives true, while 41 or any other value gives false.
    return PaintedTableSelection::create(cell, theme == ENTITY_POPUP_THEME);
}

PaintedSizer* createPinEntity(const Pinable& pinable, Theme theme)
{
    PaintedSizer* sizer = nullptr;
    if (pinable.handlesText()) {
        sizer = createTextCommentPinEntity(pinable.getTxt(), theme);
    } else if (pinable.handlesGroup()) {
        sizer = createGroupCommentPinEntity(pinable.getGrp(), theme);
    } else if (pinable.handlesCode()) {
        sizer = createCodeCommentPinEntity(pinable.getCode(), theme);
    } else if (pinable.handlesDocRange()) {
        sizer = createDocRangePinEntity(pinable.getDocRange(), theme);
    } else if (pinable.handlesTableCell()) {
        sizer = createTableSelectionPinEntity(pinable.getTableCell(), theme);
    } else if (pinable.handlesAIDialog()) {
        sizer = createAIDialogCommentPinEntity(pinable.getAIDialog(), theme);
    } else {
        // Meta information is the fallback without a check of its own, so a pinable that handles
        // nothing would land here as well.
        sizer = createAIMetaInfoPinEntity(pinable.getAIMetaInfo(), theme);
    }
    sizer->setUserData(new PinableUserData(pinable));
    // The row starts as not pinned; a caller with a saved view state switches it afterwards
    // through updatePinStateIcon.
    addPinStateIcon(sizer, false);
    return sizer;
}

PaintedEntity* findEntity(PaintedSizer* sizer)
{
    PaintedEntity* found = nullptr;
    if (sizer == nullptr) {
        return found;
    }
    for (const PaintedSizerItem& item : sizer->getSizerItems()) {
        // An item that is no PaintedEntity fails the cast and is passed over; as the loop runs on
        // after a match, the last one wins.
        if (auto* row = dynamic_cast<PaintedEntity*>(item.getReference().getPainted())) {
            found = row;
        }
    }
    return found;
}

namespace {

struct TackLook {
    Q7ImageResource* normal;
    Q7ImageResource* hover;
    const char* toolTipKey;
};

TackLook tackLook(bool pinned)
{
    // The tooltip names the effect of a click, not the state: a pinned row offers PINBOARD_UNPIN.
    if (pinned) {
        return {ImageResources::TACK_WHITE, ImageResources::TACK_DARK, "PINBOARD_UNPIN"};
    }
    return {ImageResources::TACK_OUTLINE_WHITE, ImageResources::TACK_OUTLINE_DARK, "PINBOARD_PIN"};
}

}  // namespace

void addPinStateIcon(PaintedSizer* sizer, bool pinned)
{
    if (PaintedEntity* row = findEntity(sizer)) {
        const TackLook look = tackLook(pinned);
        // Removing first keeps a second call from adding another icon under the same scope.
        row->removeIcon(PIN_SCOPE_TACK);
        row->addIcon(PIN_SCOPE_TACK, look.normal, look.hover, look.toolTipKey);
    }
}

void updatePinStateIcon(PaintedSizer* sizer, bool pinned)
{
    PaintedEntity* row = findEntity(sizer);
    if (row == nullptr || !row->hasIcon(PIN_SCOPE_TACK)) {
        return;
    }
    const TackLook look = tackLook(pinned);
    row->setIconImages(PIN_SCOPE_TACK, look.normal, look.hover);
    row->setIconToolTipKey(PIN_SCOPE_TACK, look.toolTipKey);
}

}  // namespace PinEntityFactory
