#pragma once

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <string>
#include <vector>

namespace testsupport {

/// A line of words in six scripts whose characters the user sees as one though they are
/// several code points: an "e" with a combining acute alone and in "tété" and "café", a family
/// of three joined by zero-width joiners, the rainbow flag (a white flag, a variation selector,
/// a joiner and a rainbow), a thumb with a skin tone, a flag of two regional indicators, Thai
/// with a tone mark and a run without marks, Japanese, and a word of Latin and Thai letters (one
/// token drawn in two fonts) with a vowel mark below. Each word is given as its clusters,
/// so that what a test expects does not come from the code it tests.
struct ClusterLine {
    /// The words in order, each as its clusters; one blank stands between two words.
    std::vector<std::vector<std::wstring>> words;
    std::wstring text;
    /// Every place between two clusters, from 0 to the text's length.
    std::vector<int> boundaries;
    /// Each word as [start, end).
    std::vector<std::pair<int, int>> wordRanges;
};

inline ClusterLine clusterLine()
{
    ClusterLine line;
    line.words = {
        {L"e\u0301"},
        {L"t", L"e\u0301", L"t", L"e\u0301"},
        {L"\U0001F469\u200D\U0001F469\u200D\U0001F467"},
        {L"\U0001F3F3\uFE0F\u200D\U0001F308"},
        {L"\U0001F44D\U0001F3FD"},
        {L"\U0001F1E9\U0001F1EA"},
        {L"\u0E0A\u0E48"},
        {L"\u0E21", L"\u0E32", L"\u0E42", L"\u0E23", L"\u0E07", L"\u0E1E", L"\u0E22", L"\u0E32",
         L"\u0E1A", L"\u0E32", L"\u0E25"},
        {L"\u65E5", L"\u672C", L"\u8A9E", L"\u3067", L"\u3059"},
        {L"B", L"a", L"n", L"g", L"k", L"o", L"k", L"\u0E01", L"\u0E23\u0E38", L"\u0E07", L"\u0E40",
         L"\u0E17", L"\u0E1E"},
        {L"c", L"a", L"f", L"e\u0301"},
    };
    line.boundaries.push_back(0);
    for (std::size_t w = 0; w < line.words.size(); ++w) {
        if (w > 0) {
            line.text += L' ';
            line.boundaries.push_back(static_cast<int>(line.text.size()));
        }
        const int start = static_cast<int>(line.text.size());
        for (const std::wstring& cluster : line.words[w]) {
            line.text += cluster;
            line.boundaries.push_back(static_cast<int>(line.text.size()));
        }
        line.wordRanges.emplace_back(start, static_cast<int>(line.text.size()));
    }
    return line;
}

/// A line of words in the scripts whose letters join across a virama and in others that join
/// by their own rules: Devanagari and Bengali conjuncts (among them a word of two conjunct
/// words without a blank), Tamil with its visible virama, Hangul as syllables and as conjoining
/// jamo, Thai with sara am, a family joined by zero-width joiners, two flags in a row and an
/// "e" with a combining acute. Where its clusters lie is left to the oracle below.
inline std::wstring scriptsLine()
{
    return L"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F "  // kshatriya
           L"\u0939\u093F\u0928\u094D\u0926\u0940 "              // hindi
           L"\u0938\u094D\u0924\u094D\u0930\u0940 "              // stri
           L"\u0939\u093F\u0928\u094D\u0926\u0940\u0938\u094D\u0924\u094D\u0930\u0940 "
           L"\u0995\u09CD\u09B7\u09A4\u09CD\u09B0\u09BF\u09AF\u09BC "         // Bengali kshatriya
           L"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD\u0BA8\u0BBE\u0B9F\u0BC1 "         // Tamil nadu
           L"\uD55C\uAD6D\uC5B4 \u1112\u1161\u11AB\u1100\u116E\u11A8 "        // Hangul, twice
           L"\u0E19\u0E49\u0E33 \u0E01\u0E23\u0E38\u0E07\u0E40\u0E17\u0E1E "  // Thai
           L"\U0001F469\u200D\U0001F469\u200D\U0001F467\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7 "
           L"cafe\u0301";
}

/// The places between the clusters of `text` as ICU's character break iterator finds them in a
/// UTF-16 copy of it, counted in the text's characters: 0, each inner boundary, the length.
inline std::vector<int> icuBoundaries(const std::wstring& text)
{
    std::u16string units;
    std::vector<int> characterOf;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<UChar32>(text[k]);
        if (c > 0xFFFF) {
            units += static_cast<char16_t>(U16_LEAD(c));
            units += static_cast<char16_t>(U16_TRAIL(c));
            characterOf.push_back(static_cast<int>(k));
        } else {
            units += static_cast<char16_t>(c);
        }
        characterOf.push_back(static_cast<int>(k));
    }
    characterOf.push_back(static_cast<int>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator =
        ubrk_open(UBRK_CHARACTER, "", units.data(), static_cast<int32_t>(units.size()), &status);
    std::vector<int> boundaries;
    for (int32_t at = ubrk_first(iterator); U_SUCCESS(status) && at != UBRK_DONE;
         at = ubrk_next(iterator)) {
        boundaries.push_back(characterOf[static_cast<std::size_t>(at)]);
    }
    ubrk_close(iterator);
    return boundaries;
}

/// The line of `scriptsLine()` as its words (between its blanks) and its clusters, as the
/// oracle finds them.
inline ClusterLine scriptsClusterLine()
{
    ClusterLine line;
    line.text = scriptsLine();
    line.boundaries = icuBoundaries(line.text);
    const int length = static_cast<int>(line.text.size());
    int start = 0;
    for (int k = 0; k <= length; ++k) {
        if (k < length && line.text[static_cast<std::size_t>(k)] != L' ') {
            continue;
        }
        line.wordRanges.emplace_back(start, k);
        std::vector<std::wstring> clusters;
        for (std::size_t b = 0; b + 1 < line.boundaries.size(); ++b) {
            if (line.boundaries[b] >= start && line.boundaries[b + 1] <= k) {
                clusters.push_back(line.text.substr(
                    static_cast<std::size_t>(line.boundaries[b]),
                    static_cast<std::size_t>(line.boundaries[b + 1] - line.boundaries[b])));
            }
        }
        line.words.push_back(std::move(clusters));
        start = k + 1;
    }
    return line;
}

}  // namespace testsupport
