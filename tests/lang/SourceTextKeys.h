#pragma once

// The text keys that the program's sources name, found by reading the sources themselves, so
// that a key the code looks up cannot go without its texts unnoticed.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SourceTextKeys {
    /// Every string literal of key form (upper-case ASCII letters, digits and "_", with at most
    /// one "/" inside) in the sources: text keys and, among them, preference keys, option values
    /// and other constants of the same form.
    std::set<std::string> literals;
    /// The literals handed straight to a function whose name holds "Text", "text", "String" or
    /// "Lang" (the lookups of the text table and their wrappers; the wxString constructor is
    /// none), each with the first file that does so.
    std::map<std::string, std::string> lookedUp;
    /// Every literal among the arguments of a log call (wxLog…, log, postLog), with its file.
    std::vector<std::pair<std::string, std::string>> logged;
};

/// Collects the key literals of one source text, named `file` in `keys.lookedUp`.
void scanSourceText(const std::string& text, const std::string& file, SourceTextKeys& keys);

/// Reads every .cpp and .h file under `root`, leaving out the folder `skippedFolder` (the text
/// tables themselves), and collects its key literals. Comments, character literals and raw
/// strings are passed over. Throws std::runtime_error when a file cannot be read.
SourceTextKeys scanSourceTextKeys(const std::filesystem::path& root,
                                  const std::string& skippedFolder);
