#pragma once

class Text;

/// Where "play from the caret" starts in a text's recording: interpolated by word counts
/// between the timestamps around the caret position.
namespace PlayStart {

/// With prev the last timestamp before `caret` (position 0 at 0 ms when there is none) and next
/// the first one after it: prev.ms + w × (next.ms − prev.ms) / W, W the words from prev to next
/// and w those from prev to the caret, truncated to whole milliseconds. 0 when no timestamp
/// follows the caret; prev.ms when no word lies between the two timestamps.
long fromCaret(const Text& text, int caret);

/// The time of the word at `position` as the word counts between the timestamps around it give
/// it; after the last timestamp, that timestamp's time (0 without timestamps).
long timeAt(const Text& text, int position);

}  // namespace PlayStart
