#pragma once

/// The bits of the AI dialogs panel's mode: how clicks and selection calls act. The view wiring
/// sets them for the view that is shown; the panel only reads them.
namespace AIDialogManagerMode {
/// Nothing can be added to the selection.
inline constexpr int SELECTION_OFF = 1;
/// At most one dialog is selected.
inline constexpr int SINGLE_SELECTION = 2;
/// A click adds to the selection.
inline constexpr int MULTI_SELECTION = 4;
/// A single click on a row selects by mode.
inline constexpr int CLICK_SELECTS = 8;
/// A double click on a row opens the dialog and selects it.
inline constexpr int DOUBLE_CLICK_OPENS = 16;
/// A click on a selected dialog deselects it.
inline constexpr int DESELECT_ALLOWED = 32;
/// After construction: click selects, double click opens.
inline constexpr int DEFAULT = CLICK_SELECTS | DOUBLE_CLICK_OPENS;
}  // namespace AIDialogManagerMode
