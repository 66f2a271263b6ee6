#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// Finds the transcript format (see `Timestamp`) in which timestamps were typed into a plain
/// text, such as "#00:01:23#" or "(01:23)" in an imported transcript. It scans the start of the
/// text for number groups shaped like times, scores each shape and returns the most convincing
/// format, or nothing.
///
/// A detector holds only its options; `detect` keeps its statistics to itself, so one detector
/// may serve one thread at a time and separate detectors any number of threads.
class TimestampFormatDetector {
public:
    struct Options {
        /// At most this many characters from the start of the text are scanned.
        std::size_t scanLimit = 100000;
        /// Candidates of the preferred format needed to decide early.
        std::int32_t preferredCount = 3;
        /// Candidates of one format needed to decide early otherwise.
        std::int32_t earlyCount = 10;
        /// The score a candidate and a format need for an early decision, and that a format
        /// needs to be found at all.
        std::int32_t minimumScore = 18;
        /// The format that earns a bonus and decides early.
        std::wstring preferredFormat = L"#HH:MM:SS#";
    };

    /// One possible timestamp read at a position.
    struct Candidate {
        /// The characters it spans, opening wrapper included.
        std::wstring source;
        std::wstring format;
        /// Used for the ordering check only.
        std::int64_t millis = 0;
        std::int32_t score = 0;
        /// Whether `millis` may be trusted for the ordering check.
        bool trusted = false;
        std::size_t length = 0;
    };

    struct FormatStats {
        std::int32_t count = 0;
        std::int32_t totalScore = 0;
        /// Time of the last candidate of the format, -1 before the first.
        std::int64_t lastMillis = -1;
    };

    /// Statistics per format text, in ascending order of the format texts.
    using StatsMap = std::map<std::wstring, FormatStats>;

    struct Result {
        bool found = false;
        /// Empty when nothing was found.
        std::wstring format;
        /// The format's candidate count and total score; 0 when nothing was found.
        std::int32_t count = 0;
        std::int32_t score = 0;
        /// The offset in characters at which the scan stopped.
        std::size_t offset = 0;
        /// Whether the decision was taken before the end of the scanned window.
        bool early = false;
    };

    using Iterator = std::wstring::const_iterator;

    TimestampFormatDetector() = default;
    explicit TimestampFormatDetector(Options options);

    Result detect(const std::wstring& text) const;
    /// Scans the characters [begin, end), at most the scan limit of them.
    Result detect(Iterator begin, Iterator end) const;

    /// The candidate that starts at `pos`; `textBegin` is the start of the text (for the
    /// boundary before `pos`), `end` the end of the scanned window.
    std::optional<Candidate> readCandidate(Iterator textBegin, Iterator pos, Iterator end) const;
    /// Counts a candidate in the statistics of its format and returns that entry.
    static FormatStats& addCandidate(const Candidate& candidate, StatsMap& stats);
    /// The format with the highest total score (more candidates break a tie, then the format
    /// text that sorts first); found only when that score reaches the minimum score.
    Result bestResult(const StatsMap& stats, std::size_t offset, bool early) const;

    /// '0' to '9' only.
    static bool isDigit(wchar_t c);
    /// Neither alphanumeric (C library classification) nor '_'.
    static bool isBoundary(wchar_t c);
    /// '-', '.', '/', ':' or U+2011 (non-breaking hyphen).
    static bool isTupleSeparator(wchar_t c);
    /// ',', '-', '.' or U+2011.
    static bool isFractionSeparator(wchar_t c);
    /// '#', '(', '/' or '['.
    static bool isOpeningWrapper(wchar_t c);
    /// ']' for '[', ')' for '(', otherwise `c` itself.
    static wchar_t closingWrapperFor(wchar_t c);
    /// Three numbers with the same '.' or '/' separator twice, the first two between 1 and 31
    /// with at least one of them 12 or less, and the last below 100: a date with a two-digit
    /// year.
    static bool isProbableShortDate(const std::vector<std::int64_t>& numbers,
                                    const std::vector<wchar_t>& separators);
    static std::wstring repeated(wchar_t c, std::size_t n);
    /// The placeholder of a number: one 'm' per digit for 'm'; for other letters two letters
    /// when the number has more than one digit or a value above 9, else one.
    static std::wstring numberTokenFor(std::int64_t value, std::size_t digits, wchar_t letter);
    /// The decimal value of a run of at most 18 digits.
    static std::int64_t toLong(const std::wstring& digits);

private:
    Options m_options;
};
