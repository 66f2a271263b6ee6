#pragma once

/// The bits of the text list panel's mode: how a click on a text row acts. The view controllers
/// set them for the view that is shown; the panel only reads them.
namespace TextManagerMode {
/// Selection off: a click clears the selection and selects nothing.
inline constexpr int SELECTION_OFF = 1;
/// A click replaces the selection.
inline constexpr int SINGLE_SELECTION = 2;
/// A click adds the text or, on a selected text, removes it; the others stay.
inline constexpr int MULTI_SELECTION = 4;
/// A single click on a text row changes the selection.
inline constexpr int CLICK_SELECTS = 8;
/// A double click announces OPEN_TEXT and selects the text alone.
inline constexpr int DOUBLE_CLICK_OPENS = 16;
/// After construction: click selects, double click opens.
inline constexpr int DEFAULT = CLICK_SELECTS | DOUBLE_CLICK_OPENS;
}  // namespace TextManagerMode
