#pragma once

#include "data/StyleList.h"

#include <string>
#include <vector>

/// Writes copied document text with its stylings as an RTF document of 7-bit ASCII, so that
/// programs pasting rich text receive bold, italic, underline, strikethrough and emphasis (the
/// latter as colour 1 of the colour table). Stateless; every operation is static and may be
/// called from any thread.
class ClipboardRtfWriter {
public:
    ClipboardRtfWriter() = delete;

    /// The characters of `text` in RTF form: tab, line feed and U+2029 as control words, a
    /// carriage return and other control characters dropped, backslash and braces escaped,
    /// everything above 127 as "\u" escapes (UTF-16 units, signed) with "?" as fallback.
    static std::string escape(const std::wstring& text);
    /// The escaped text with the control words of `styles` at the styling boundaries; at one
    /// position the switch-off words come before the switch-on words. Stylings are cut to the
    /// text; empty ones and those outside it write nothing.
    static std::string buildBody(const std::wstring& text, StyleList styles);
    /// The complete document around `body`: header with font and colour table, 12-point text.
    static std::string wrapDocument(const std::string& body);
    /// As `wrapDocument` of the parts joined, written once into a buffer of its final size.
    static std::string wrapDocument(const std::vector<std::string>& bodyParts);
};
