#pragma once

class wxDC;

/// Text drawn into a bitmap that stands in for the window's own pixels must look as it does on
/// the window: the bitmap's DC takes the font options (antialiasing, hinting, glyph metrics) of
/// the window's paint target, which a bitmap's surface does not share.
namespace OffscreenText {

/// Gives `offscreen` the font options that text drawn on `window` gets; nothing where the
/// toolkit draws text without them.
void matchFontOptions(wxDC& window, wxDC& offscreen);

}  // namespace OffscreenText
