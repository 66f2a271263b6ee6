#pragma once

/// The bits of the code system panel's mode: how a click on a code row acts. Controllers of the
/// editors, views and tables set them; the panel only reads them.
namespace CodeManagerMode {
/// An editor holds something codable: a single click asks to code it with the clicked code.
inline constexpr int CODING = 1;
/// A click replaces the selection; a single click on a selected code deselects it.
inline constexpr int SINGLE_SELECTION = 2;
/// A click toggles the clicked code and keeps the others.
inline constexpr int MULTI_SELECTION = 4;
/// A single click changes the selection.
inline constexpr int CLICK_SELECTS = 8;
/// A double click opens the code and selects it alone.
inline constexpr int DOUBLE_CLICK_OPENS = 16;
/// A single click on the memo rows changes nothing.
inline constexpr int MEMO_ROWS_LOCKED = 32;
/// After construction: single selection, click selects, double click opens.
inline constexpr int DEFAULT = SINGLE_SELECTION | CLICK_SELECTS | DOUBLE_CLICK_OPENS;
}  // namespace CodeManagerMode
