#pragma once

#include <optional>
#include <vector>

class wxDC;
class wxFont;
class wxString;

/// The partial extents of a text as the drawing context lays it out, one for each character:
/// how far the text up to and including it moves the pen. The context's own partial extents give
/// one width for each cluster of glyphs its layout shapes (a ligature such as "ffi", a letter
/// with its combining marks, an emoji sequence), and so the widths of every character after such
/// a cluster belong to later characters. Here the advance over a cluster is shared out among its
/// characters in equal parts, as carets inside a ligature are placed. Nothing where the context
/// lays out no text of its own (then its partial extents are one for each character).
std::optional<std::vector<int>> shapedPartialExtents(wxDC& dc, const wxFont& font,
                                                     const wxString& text);

/// How far below its top the context lays out the baseline of `text` in `font`, in pixels and
/// parts of one: the highest ascent of the fonts its characters are drawn in. Nothing where the
/// context lays out no text of its own.
std::optional<double> shapedBaseline(wxDC& dc, const wxFont& font, const wxString& text);
