#pragma once

#include "utils/Range.h"

#include <string_view>
#include <vector>

/// The grapheme clusters of a text: the characters a user sees as one (a letter with its
/// combining marks, a Devanagari or Bengali conjunct joined across its virama, a Hangul syllable
/// of conjoining jamo, emoji joined by zero-width joiners or with a skin tone, a flag of two
/// regional indicators, a Thai consonant with its vowel and tone marks), as ICU's character
/// break iterator finds them and nothing else. The placeholders of timestamps and speakers are
/// clusters of their own. Positions count the characters (code points) of the text; a position
/// is a boundary when no cluster holds the characters on both sides of it, so 0 and the text's
/// length always are.
///
/// The iterator reads the text where it lies, without a copy, and a query reads only as far
/// around its position as the iterator's rules need: its cost does not grow with the text. One
/// iterator per thread, opened on its first use; safe on any thread.
namespace Graphemes {

bool isBoundary(std::wstring_view text, int pos);
/// The boundary at or before `pos`: the start of the cluster that holds the character at `pos`
/// when `pos` lies inside one. Clamped to the text.
int floor(std::wstring_view text, int pos);
/// The boundary at or after `pos`.
int ceil(std::wstring_view text, int pos);
/// The boundary before `pos` (the start of the cluster that ends at `pos` or holds the character
/// before it); 0 at the text's start.
int previous(std::wstring_view text, int pos);
/// The boundary after `pos`; the text's length at its end.
int next(std::wstring_view text, int pos);
/// `range` widened to whole clusters: its start to the boundary at or before it, its end to the
/// boundary at or after it.
Range wholeClusters(std::wstring_view text, const Range& range);
/// The boundaries between 1 and the text's length - 1, ascending, into `breaks` (cleared
/// first).
void innerBoundaries(std::wstring_view text, std::vector<int>& breaks);

}  // namespace Graphemes
