#pragma once

#include "gui/pgf/painted/theming/ScopeId.h"
#include "gui/theming/Theme.h"

#include <memory>

class AIDialog;
class AIMetaInfo;
class Code;
class DocRange;
class Group;
class PaintedEntity;
class PaintedSizer;
class Pinable;
class TableCell;
class Text;

/// The tack icon of a pin's header row, which pins or unpins it.
inline constexpr ScopeId PIN_SCOPE_TACK = 5020;

/// Builds the painted header rows that name what a pin shows: on the board (comments in look
/// 38; meta information, passages and table cells in 41) and in the popup (39). Every row has
/// its close box; the caller owns the returned sizer.
namespace PinEntityFactory {

PaintedSizer* createTextCommentPinEntity(const std::weak_ptr<Text>& text, Theme theme);
/// The code's row shows its path.
PaintedSizer* createCodeCommentPinEntity(const std::weak_ptr<Code>& code, Theme theme);
PaintedSizer* createGroupCommentPinEntity(const std::weak_ptr<Group>& group, Theme theme);
PaintedSizer* createAIDialogCommentPinEntity(const std::weak_ptr<AIDialog>& dialog, Theme theme);
PaintedSizer* createAIMetaInfoPinEntity(const std::shared_ptr<AIMetaInfo>& info, Theme theme);
PaintedSizer* createDocRangePinEntity(const DocRange& range, Theme theme);
/// The table selection, in the popup's look exactly for theme 39.
PaintedSizer* createTableSelectionPinEntity(const TableCell& cell, Theme theme);

/// The row of whatever `pinable` handles, with a `PinableUserData` of it (empty view state)
/// and the tack icon in the not-pinned state. `pinable` must handle a kind.
PaintedSizer* createPinEntity(const Pinable& pinable, Theme theme);

/// The last entity row among the sizer's direct items; null when it holds none.
PaintedEntity* findEntity(PaintedSizer* sizer);
/// Adds (or replaces) the tack icon in the state `pinned`.
void addPinStateIcon(PaintedSizer* sizer, bool pinned);
/// Switches an existing tack icon to `pinned`; a row without one stays without.
void updatePinStateIcon(PaintedSizer* sizer, bool pinned);

}  // namespace PinEntityFactory
