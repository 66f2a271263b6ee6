/*
 * Finds string literals in C++ sources with a small hand-written scanner instead of a parser.
 * scanSourceText moves one index through the text, jumps over comments, character literals and raw
 * strings, and sorts each ordinary literal by its form, by the function it is handed to and by
 * whether a log call is open around it. scanSourceTextKeys feeds it the files of a folder tree one
 * after another, and all results gather in one SourceTextKeys.
 */
#include "lang/SourceTextKeys.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

bool isIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The first character must be a letter, which also rules out a leading slash.
// "TABLEVIEW_CODES/CODES" passes; "A/B/C" fails at its second slash.
bool isKeyForm(std::string_view s)
{
    if (s.empty() || s[0] < 'A' || s[0] > 'Z' || s.back() == '/') {
        return false;
    }
    int slashes = 0;
    for (char c : s) {
        if (c == '/') {
            if (++slashes > 1) {
                return false;
            }
        } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

/// The name of the function whose first argument is the literal opening at `quote`, or an empty
/// string when the literal is no such argument.
std::string calleeOf(const std::string& text, std::size_t quote)
{
    // Walks backwards from the quote over an L prefix, white space, the parenthesis and the name.
    // `PreferencePanel::text(L"X")` gives "text", since the colon ends the name; a literal after a
    // comma gives an empty string.
    std::size_t i = quote;
    if (i > 0 && text[i - 1] == 'L' && (i < 2 || !isIdentifierChar(text[i - 2]))) {
        --i;
    }
    while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\n' || text[i - 1] == '\t')) {
        --i;
    }
    if (i == 0 || text[i - 1] != '(') {
        return std::string();
    }
    --i;
    while (i > 0 && text[i - 1] == ' ') {
        --i;
    }
    const std::size_t end = i;
    while (i > 0 && isIdentifierChar(text[i - 1])) {
        --i;
    }
    return text.substr(i, end - i);
}

bool namesALookup(const std::string& callee)
{
    // The name contains "String", so the search below would take the constructor for a lookup.
    if (callee == "wxString") {
        return false;
    }
    for (const char* part : {"Text", "text", "String", "Lang"}) {
        if (callee.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool opensRawString(const std::string& text, std::size_t quote)
{
    if (quote == 0 || text[quote - 1] != 'R') {
        return false;
    }
    if (quote < 2) {
        return true;
    }
    // The R must start the token or follow an encoding prefix (L, u, U, u8); otherwise it is the
    // last letter of a longer name.
    const char before = text[quote - 2];
    return !isIdentifierChar(before) || before == 'L' || before == 'u' || before == 'U' ||
           before == '8';
}

}  // namespace

bool isLogCall(const std::string& name)
{
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    return name.rfind("wxLog", 0) == 0 || name == "log" || name == "postLog";
}

void scanSourceText(const std::string& text, const std::string& file, SourceTextKeys& keys)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    int depth = 0;
    // The parenthesis depths of the log calls whose arguments are being read.
    std::vector<int> logCalls;
    // Set by the name of a log call and kept across white space, so that the next parenthesis is
    // known to open its arguments.
    bool logCallNext = false;
    while (i < n) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            i = text.find('\n', i);
            i = i == std::string::npos ? n : i + 1;
        } else if (c == '/' && next == '*') {
            i = text.find("*/", i + 2);
            i = i == std::string::npos ? n : i + 2;
        } else if (c == '\'') {
            // In 1'000 the apostrophe opens no literal; treating it as one would swallow code up
            // to the next apostrophe or line end.
            if (i > 0 && isIdentifierChar(text[i - 1])) {
                ++i;  // a digit separator
                continue;
            }
            ++i;
            while (i < n && text[i] != '\'' && text[i] != '\n') {
                i += text[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else if (c == '"' && opensRawString(text, i)) {
            const std::size_t open = text.find('(', i + 1);
            if (open == std::string::npos) {
                return;
            }
            // The closing mark repeats the delimiter: after R"x( only )x" ends the string, so
            // quotes and parentheses inside it count for nothing.
            const std::string closing = ")" + text.substr(i + 1, open - i - 1) + "\"";
            const std::size_t end = text.find(closing, open);
            i = end == std::string::npos ? n : end + closing.size();
        } else if (c == '"') {
            std::size_t j = i + 1;
            while (j < n && text[j] != '"' && text[j] != '\n') {
                j += text[j] == '\\' ? 2 : 1;
            }
            // A backslash as the last character of the text moves j to n + 1, hence the min.
            const std::string literal = text.substr(i + 1, std::min(j, n) - i - 1);
            if (!logCalls.empty()) {
                keys.logged.emplace_back(literal, file);
            }
            if (isKeyForm(literal)) {
                keys.literals.insert(literal);
                if (namesALookup(calleeOf(text, i))) {
                    keys.lookedUp.emplace(literal, file);
                }
            }
            i = j + 1;
        } else if (isIdentifierChar(c) && (i == 0 || !isIdentifierChar(text[i - 1]))) {
            std::size_t end = i;
            while (end < n && isIdentifierChar(text[end])) {
                ++end;
            }
            logCallNext = isLogCall(text.substr(i, end - i));
            i = end;
            // Skips the reset at the end of the loop, which would clear the flag just set.
            continue;
        } else if (c == '(') {
            ++depth;
            if (logCallNext) {
                logCalls.push_back(depth);
            }
            ++i;
        } else if (c == ')') {
            // Compared before depth drops. In log(std::string("a") + "b") the log call is noted at
            // depth 1, so the inner parenthesis at depth 2 leaves it open and "b" still counts as
            // logged.
            if (!logCalls.empty() && logCalls.back() == depth) {
                logCalls.pop_back();
            }
            --depth;
            ++i;
        } else {
            ++i;
        }
        if (c != ' ' && c != '\n' && c != '\t') {
            logCallNext = false;
        }
    }
}

SourceTextKeys scanSourceTextKeys(const std::filesystem::path& root,
                                  const std::string& skippedFolder)
{
    namespace fs = std::filesystem;
    SourceTextKeys keys;
    const fs::path skipped = root / skippedFolder;
    // The order of the files is unspecified, and so is which one lookedUp names when several use
    // the same key.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_directory() && it->path() == skipped) {
            // Keeps the iterator from descending at its next step. Only the folder directly under
            // `root` matches; one of the same name deeper down is scanned.
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (!it->is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        if (!in.is_open()) {
            throw std::runtime_error("cannot read " + it->path().string());
        }
        std::ostringstream content;
        content << in.rdbuf();
        scanSourceText(content.str(), fs::relative(it->path(), root).string(), keys);
    }
    return keys;
}
