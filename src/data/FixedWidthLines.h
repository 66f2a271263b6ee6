#pragma once

#include "utils/Range.h"

#include <memory>

class Document;

/// Wraps a stretch of a document into lines of a fixed width for the fixed-width text mode.
/// The editor puts the wrapping of its styled text in place; the default wraps by character count:
/// words (a run of non-blank characters with the blanks after it) fill a line while its
/// characters, trailing blanks not counted, fit into the width; a word longer than the width is
/// cut at the width.
///
/// Threads: replaced on the main thread at start-up; used on the main thread.
class FixedWidthLines {
public:
    virtual ~FixedWidthLines() = default;

    /// The start, relative to `range`, of the wrapped line that holds `innerPos` (relative to
    /// `range` as well) when the characters of `range` are wrapped at `lineWidth` characters.
    /// An implementation that counts characters differently from the content corrects
    /// `innerPos` by the difference; the default leaves it unchanged.
    virtual int getInnerLineStartForInnerPos(const Document& document, const Range& range,
                                             int& innerPos, int lineWidth) const;

    /// The wrapping in force (the character-count default until another is set).
    static const FixedWidthLines& get();
    /// Replaces the wrapping (null restores the default) and hands back the one it replaced.
    static std::shared_ptr<const FixedWidthLines> set(std::shared_ptr<const FixedWidthLines> lines);
};
