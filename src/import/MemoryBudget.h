#pragma once

#include <boost/filesystem/path.hpp>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string_view>

/// What the texts of a file cost the program once they are read, shown and edited: their
/// characters, their words (the window measures and places each), their paragraphs (those that may
/// be speakers' turns cost more: a mark, a range and a label each), their style runs, and the runs
/// that share a paragraph (the window lays a paragraph out whole, at a cost that grows with the
/// square of its runs). Counted before a text is read (from its bytes, see
/// `MemoryBudget::countPlainBytes` and `countRtfBytes`), so these are upper bounds.
struct ImportCost {
    std::uint64_t characters = 0;
    std::uint64_t paragraphs = 0;
    std::uint64_t styleRuns = 0;
    /// Paragraphs that may begin with a speaker's label ("Name:"): at most one a colon.
    std::uint64_t speakerTurns = 0;
    /// The sum over the paragraphs of the square of their style runs.
    std::uint64_t runPairs = 0;
    /// Runs of characters between white space (a word cut by a style run or a part's border
    /// counts twice).
    std::uint64_t words = 0;

    ImportCost& operator+=(const ImportCost& other);
    friend ImportCost operator+(ImportCost a, const ImportCost& b) { return a += b; }
    friend bool operator==(const ImportCost&, const ImportCost&) = default;

    /// The memory these need at the peak of their import and in the open window, in bytes
    /// (`MemoryBudget::BYTES_PER_…`); saturates instead of wrapping.
    std::uint64_t bytes() const;
};

/// The memory one file may bring in: all of its texts together (a project archive's sources,
/// embedded texts and notes included), so that opening a file never takes more than a few GB of
/// an 8 GB machine. A text is charged before it is read; one that does not fit is refused
/// whole, with what it holds and the limit (`describe`). One budget serves one file; not shared
/// between threads.
class Q7Document;

class MemoryBudget {
public:
    /// Peak resident bytes of the optimised program that opens a text, measured on texts where
    /// each part dominates (long lines without spaces; words of one letter, of six and of
    /// thirty; a letter a line; transcript lines of 40, 120 and 280 characters, with
    /// timestamps and without; short bold runs in paragraphs of twenty, and in one paragraph),
    /// rounded up. The words of ordinary prose take more than its characters.
    static constexpr std::uint64_t BYTES_PER_CHARACTER = 24;
    static constexpr std::uint64_t BYTES_PER_WORD = 160;
    static constexpr std::uint64_t BYTES_PER_PARAGRAPH = 1300;
    static constexpr std::uint64_t BYTES_PER_SPEAKER_TURN = 2000;
    static constexpr std::uint64_t BYTES_PER_STYLE_RUN = 400;
    static constexpr std::uint64_t BYTES_PER_RUN_PAIR = 2;
    /// What the texts of one file may cost: 4 GB, so that a file within it opens on a machine
    /// of 8 GB beside the desktop and other programs (a transcript of 400,000 speaker turns and
    /// 50 MB does).
    static constexpr std::uint64_t LIMIT_BYTES = std::uint64_t{4} << 30;

    explicit MemoryBudget(std::uint64_t limitBytes = LIMIT_BYTES) : m_limit(limitBytes) {}

    /// Takes `cost` when it fits beside what was taken before and returns true; otherwise
    /// takes nothing and returns false.
    bool charge(const ImportCost& cost);
    /// Whether `cost` would fit now.
    bool fits(const ImportCost& cost) const;
    const ImportCost& spent() const { return m_spent; }
    std::uint64_t limitBytes() const { return m_limit; }

    /// The cost of a plain text's bytes (UTF-8, UTF-16 or a legacy code page): at most a
    /// character per byte, a word per run of bytes between white space, a paragraph per line
    /// end (LF, CR LF, CR, NEL in UTF-8) and one more, a speaker's turn per colon (no more than
    /// the paragraphs).
    static ImportCost countPlainBytes(std::string_view bytes);
    /// The cost of an RTF file's bytes: at most a character per byte, a paragraph per
    /// paragraph, section, line or cell mark and one more, a style run per control word or
    /// group border that follows text and one more, words and speakers' turns as in plain text
    /// (a control word or a border also ends a word).
    static ImportCost countRtfBytes(std::string_view bytes);
    /// The cost of a document read: its bytes, its line and paragraph ends and its elements.
    static ImportCost countDocument(const Q7Document& document);
    /// The cost of text already decoded (an embedded text): its characters, words and line ends.
    static ImportCost countText(std::wstring_view text);
    /// The cost of the file at `path` read as plain text (`rtf` false) or RTF, by one pass over
    /// its bytes; none when it cannot be read (its reading then says why).
    static std::optional<ImportCost> countFile(const boost::filesystem::path& path, bool rtf);

    /// "67108864 characters, 33554432 words, 33554433 paragraphs (0 of them speakers' turns) and
    /// 0 style runs"
    /// (in the window's language), and the sizes a refusal names: the memory needed and the
    /// limit in MB.
    static wxString describe(const ImportCost& cost);
    static wxString megabytesOf(std::uint64_t bytes);

private:
    std::uint64_t m_limit;
    ImportCost m_spent;
};
