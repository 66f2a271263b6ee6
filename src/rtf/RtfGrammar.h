#pragma once

#include "rtf/Q7Document.h"

#include <string>

/// The RTF reader: a recursive-descent grammar that reads an RTF document from a byte range into
/// a `Q7Document` (body text with tabs, special characters, control symbols, hex and Unicode
/// escapes; the formatting words bold, italic, underline, strike-through and plain; the font
/// table for the code pages; the timestamp format and speaker list of the document comment).
/// Other destinations, control words and everything after the outermost group are dropped.
///
/// Every parse builds its own grammar and parser state; the keyword tables are process-wide and
/// read-only. A parse fails (false, the document partly filled and to be dropped) when the input
/// is not RTF as the grammar reads it, or when groups nest deeper than `MAX_GROUP_DEPTH`.
/// The grammar itself lives in one translation unit; no Spirit type leaves it.
class RtfGrammar {
public:
    /// Groups may nest this deep; deeper input fails instead of exhausting the stack.
    static constexpr int MAX_GROUP_DEPTH = 128;

    RtfGrammar() = delete;

    /// Reads [first, last) into `document`; true when the outermost group was read.
    static bool parse(const char* first, const char* last, Q7Document& document);
    static bool parse(const std::string& content, Q7Document& document);

    /// The formatting command of a control word (without backslash and parameter); `UNKNOWN`
    /// for a word without one.
    static CommandEnum getCE(const std::string& name);
};
