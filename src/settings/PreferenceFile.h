#pragma once

#include "utils/PreferenceMap.h"

#include <string>
#include <utility>
#include <vector>

/// The text form of the preference files ("prefs.pref", "hotkeys.pref"): one line "key=value"
/// per entry, sorted by character codes, each ending with a line feed, UTF-8 without a
/// byte-order mark.
///
/// An entry whose key or value holds a line break, whose key holds "=" or starts with "\" or
/// with U+FEFF (which would pass for a byte-order mark on the first line) is written as an
/// escaped line: "\" followed by the key and the value, in which "\" is written "\\", a line
/// feed "\n" and a carriage return "\r", and "=" in the key "\=". Such entries thereby read back
/// exactly; all other lines are written and read as they are. Whatever `parse` accepted is
/// written so that it parses to the same entries again.
class PreferenceFile {
public:
    /// One entry read from a file, in file order.
    using Entry = std::pair<wxString, wxString>;

    /// The complete file content for `entries`. A code point that is no Unicode scalar value (a
    /// surrogate, or beyond U+10FFFF; `parse` never yields one) is written as U+FFFD.
    static std::string format(const preferenceMap& entries);

    /// The entries of a file's bytes, in file order (a later entry for the same key overrides an
    /// earlier one when applied in order). Honours a UTF-8, UTF-16 or UTF-32 byte-order mark;
    /// without one each line is read as UTF-8, or as ISO 8859-1 when it is not valid UTF-8 (which
    /// includes encoded surrogates and code points beyond U+10FFFF). Accepts
    /// LF, CR LF and CR line ends. A line is split at its first "=" (none: the value is empty);
    /// lines with an empty key are skipped; nothing is trimmed. Returns false (and no entries) only
    /// when a byte-order mark announces an encoding that the content breaks (a lone surrogate, a
    /// code point beyond U+10FFFF).
    static bool parse(const std::string& bytes, std::vector<Entry>& entries);

    /// Writes `bytes` to `path` through a temporary file in the same folder that is flushed to disk
    /// and then renamed over the target, so the target holds either its old or its new content. A
    /// symbolic link is followed and its target replaced. An existing file keeps its permissions; a
    /// new one is readable by its owner only. On failure the temporary file is removed, `error`
    /// says why and false is returned.
    static bool writeAtomically(const std::string& path, const std::string& bytes,
                                std::string& error);
};
