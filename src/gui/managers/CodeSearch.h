#pragma once

#include <regex>
#include <string>
#include <vector>

/// The code search's filter: a text whose ";" separates alternatives, "*" stands for any run of
/// visible characters other than spaces and "?" for exactly one printable character (a space
/// included); everything else is literal and matched case-insensitively anywhere in a name.
/// An empty alternative matches nothing, so ";abc" finds no code and "abc;" finds the names
/// with "abc". Built once per filter pass, so that matching 2,000 names compiles nothing.
class CodeSearch {
public:
    /// The shortest text that filters; a shorter one shows the whole tree.
    static constexpr std::size_t MIN_LENGTH = 2;

    /// An empty search matches every name.
    explicit CodeSearch(const std::wstring& search);

    bool matches(const std::wstring& name) const;

    /// Whether `text` is long enough to filter.
    static bool isActive(const std::wstring& text) { return text.size() >= MIN_LENGTH; }
    /// One-off form of `CodeSearch(search).matches(name)`.
    static bool matchesSearchString(const std::wstring& name, const std::wstring& search);
    /// The regular expression of one non-empty alternative (lower case, as matched).
    static std::wstring toPattern(const std::wstring& piece);

private:
    struct Piece {
        bool empty = true;
        std::wregex pattern;
    };
    bool m_all;
    std::vector<Piece> m_pieces;
};
