#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <vector>

class TextSizeCache;
class wxDC;
class wxFont;
class wxString;

/// The editor's own cache of measured text extents, keyed by font (face, zoomed size, weight,
/// slant, underline and strikethrough), the context's scale and the text. It is large enough for
/// the distinct words of a long transcript, so laying out again after a width change or a small
/// edit measures almost nothing. A hit returns exactly what measuring returned. Main thread only.
class EditorTextSizes {
public:
    /// Entries kept; a million characters hold a few tens of thousands of distinct words.
    static constexpr std::size_t CAPACITY = 200000;

    /// The extent of `text` in `font` on `dc`. On a miss the font is set on `dc` and the text
    /// measured; on a hit `dc` is not touched.
    static wxSize getTextExtent(wxDC& dc, const wxFont& font, const wxString& text);
    /// The extent of a number text such as a timestamp, exactly as `getTextExtent` gives it. When
    /// the font sets its digits interchangeably (the same advance, and no kerning among digits or
    /// between a digit and the text's other characters), the text is measured with every digit
    /// replaced by '0', so the thousands of distinct timestamps of a transcript share a few
    /// cache entries; otherwise it is measured as it is.
    static wxSize getNumberTextExtent(wxDC& dc, const wxFont& font, const wxString& text);
    /// How far below the top of `text`'s extent in `font` on `dc` its baseline lies, in pixels
    /// and parts of one: the highest ascent of the fonts that draw it (another script's
    /// characters come from other fonts). On a miss the font may be set on `dc`.
    static double getTextAscent(wxDC& dc, const wxFont& font, const wxString& text);
    /// The width of the first `n` characters of `text` (1 <= n <= its length) in `font` on
    /// `dc`, as the context's partial extents give it; 0 when the context cannot tell. On a miss
    /// the font is set on `dc`; on a hit `dc` is not touched.
    static int getPartialWidth(wxDC& dc, const wxFont& font, const wxString& text, int n);
    /// The widths of the first 1, 2, … characters of `text`, as `getPartialWidth` gives them;
    /// empty when the context cannot tell.
    static std::vector<int> getPartialWidths(wxDC& dc, const wxFont& font, const wxString& text);
    /// `base` at `pointSize` points. Asked again for the same font object (or a copy of it) and
    /// size, it answers a copy of the same font, so measuring with it finds that font's keys
    /// without asking the font for its face again.
    static wxFont sizedFont(const wxFont& base, int pointSize);
    /// `font` in its bold weight, shared in the same way as `sizedFont`.
    static wxFont boldFont(const wxFont& font);
    /// Selects `font` in `dc` unless the context holds that very font already (selecting makes
    /// the toolkit build a new font each time).
    static void selectFont(wxDC& dc, const wxFont& font);
    /// The cache itself (for tests and benchmarks that start cold).
    static TextSizeCache& getCache();
};
