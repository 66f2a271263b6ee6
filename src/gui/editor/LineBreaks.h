#pragma once

#include <string_view>
#include <vector>

/// Where a line of the editor's text may break inside a word: between the characters of the
/// scripts written without spaces between words (Chinese, Japanese, Thai, Lao, Khmer, Myanmar),
/// as the Unicode line-breaking rules allow, and between the characters a user sees as one
/// (grapheme clusters), the last resort for a word wider than the line. Positions count the
/// characters of the text given; a break at k lies between its characters k - 1 and k.
/// Main thread only.
namespace LineBreaks {

/// Whether `c` belongs to a script written without spaces between its words, or is the
/// punctuation of such a script ("、", "。", "「").
bool writtenWithoutSpaces(wchar_t c);
/// Whether any character of `text` is one of those.
bool anyWrittenWithoutSpaces(std::wstring_view text);
/// The places between 1 and the text's length - 1 where a line may break next to a character
/// written without spaces, ascending, into `breaks` (cleared first).
void scriptBreaks(std::wstring_view text, std::vector<int>& breaks);
/// The grapheme cluster boundaries between 1 and the text's length - 1, ascending, into
/// `breaks` (cleared first).
void graphemeBreaks(std::wstring_view text, std::vector<int>& breaks);

}  // namespace LineBreaks
