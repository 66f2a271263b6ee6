/*
 * Compiles a filter text once into regular expressions and tests names against them. The
 * constructor cuts the text at each ";" and stores one piece per part in text order; matches walks
 * the pieces until one decides. Search and name both pass through the lower helper, so the
 * patterns need no case flag.
 */
#include "gui/managers/CodeSearch.h"

#include <wx/string.h>

namespace {

std::wstring lower(const std::wstring& text)
{
    return wxString(text).Lower().ToStdWstring();
}

}  // namespace

CodeSearch::CodeSearch(const std::wstring& search) : m_all(search.empty())
{
    if (m_all) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = search.find(L';', start);
        const std::wstring piece =
            search.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        Piece compiled;
        compiled.empty = piece.empty();
        if (!compiled.empty) {
            compiled.pattern = std::wregex(toPattern(lower(piece)), std::regex::ECMAScript);
        }
        m_pieces.push_back(std::move(compiled));
        if (end == std::wstring::npos) {
            break;
        }
        // After a trailing ";" start equals the text's length; substr accepts that and yields an
        // empty last piece.
        start = end + 1;
    }
}

std::wstring CodeSearch::toPattern(const std::wstring& piece)
{
    static const std::wstring special = L".[]{}()+|^$";
    std::wstring pattern;
    pattern.reserve(piece.size() * 2);
    for (const wchar_t c : piece) {
        if (c == L'\\') {
            pattern += L"\\\\";
        } else if (special.find(c) != std::wstring::npos) {
            pattern += L'\\';
            pattern += c;
        } else if (c == L'*') {
            // Visible characters other than spaces, of any script.
            pattern += L"\\S*";
        } else if (c == L'?') {
            // One printable character, a space included.
            pattern += L"[^\\x00-\\x1f\\x7f]";
        } else {
            pattern += c;
        }
    }
    return pattern;
}

bool CodeSearch::matches(const std::wstring& name) const
{
    if (m_all) {
        return true;
    }
    const std::wstring text = lower(name);
    for (const Piece& piece : m_pieces) {
        if (piece.empty) {
            // An empty piece ends the walk instead of being skipped: with "abc;;def" the name
            // "def" fails, since the third piece is not reached.
            return false;
        }
        std::wsmatch match;
        if (std::regex_search(text, match, piece.pattern)) {
            // A match of length zero at the very end of the name finds nothing.
            const auto position = static_cast<std::size_t>(match.position(0));
            // For "*" and the name " a" the match is empty at position 0, below the size of 2, and
            // counts; for an empty name both are 0.
            if (match.length(0) > 0 || position < text.size()) {
                return true;
            }
        }
    }
    return false;
}

bool CodeSearch::matchesSearchString(const std::wstring& name, const std::wstring& search)
{
    return CodeSearch(search).matches(name);
}
