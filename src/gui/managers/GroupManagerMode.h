#pragma once

/// The bits of the groups panel's mode: how a click on a group row acts. The view controllers
/// set the selection bits for the view that is shown; the panel only reads them.
namespace GroupManagerMode {
/// No group can be added to the selection by a click.
inline constexpr int NO_SELECTION = 1;
/// A click selects the group alone; a click on the selected group unselects it.
inline constexpr int SINGLE_SELECTION = 2;
/// A click adds or removes the group, keeping the others.
inline constexpr int MULTI_SELECTION = 4;
/// A single click on a group row's body is handled.
inline constexpr int SELECT_ON_CLICK = 8;
/// A double click on a group row's body opens the group.
inline constexpr int OPEN_ON_DOUBLE_CLICK = 16;
/// After construction.
inline constexpr int DEFAULT = SELECT_ON_CLICK | OPEN_ON_DOUBLE_CLICK;
}  // namespace GroupManagerMode
