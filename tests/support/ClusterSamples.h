#pragma once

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

}  // namespace testsupport
