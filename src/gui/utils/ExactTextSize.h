#pragma once

#include <wx/gdicmn.h>

#include <optional>

class wxDC;
class wxFont;
class wxString;

/// The logical size of `text` in `font` as `dc` lays it out, in the text layout's own units
/// (1/1024 pixel), with the glyphs at their unrounded positions: the context itself places them
/// at whole pixels. None where the context does not lay text out that way (another renderer, a
/// display resolution other than 96 dpi, for which the context scales its fonts, or a font
/// without a native description). Where each glyph and each pair of glyphs of two texts has the
/// same size here, the two texts measure alike in pixels.
std::optional<wxSize> exactTextSize(wxDC& dc, const wxFont& font, const wxString& text);
