#pragma once

#include "rtf/Q7Document.h"

#include <string>

/// The RTF reader: a recursive-descent grammar that reads an RTF document from a byte range into
/// a `Q7Document` (body text with tabs, special characters, control symbols, hex and Unicode
/// escapes; the formatting words bold, italic, underline, strike-through and plain; the font
/// table for the code pages; the timestamp format and speaker list of the document comment).
/// As the Word reader does, it ends every table cell as a paragraph ("\cell", "\nestcell") and
/// leaves out the text of tracked deletions ("\deleted"), keeping their paragraph ends.
/// Other destinations, control words and everything after the outermost group are dropped.
/// A control word's parameter that does not fit an int is clamped to its range.
///
/// Line breaks (CR, LF) of the source are no text: they are dropped in text and skipped wherever
/// the grammar expects a particular word or brace (font table and its entries, info group and
/// document comment, heads of ignored destinations, before the document); a backslash before a
/// line break still makes a paragraph. A font entry is recognised by its head (an optional theme
/// word, "\f" with its number and one item that is not ";"); it ends at its ";" (a braced entry
/// drops whatever follows up to its brace) or, without one, where its items end.
///
/// Every parse builds its own grammar and parser state; the keyword tables are process-wide and
/// read-only. A parse fails (false, the document partly filled and to be dropped) when the input
/// is not RTF as the grammar reads it: a group not closed (a truncated file), a byte no rule
/// reads, or groups nested deeper than `MAX_GROUP_DEPTH`. No group is read twice, so the time is
/// linear in the input, for failing parses too.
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
