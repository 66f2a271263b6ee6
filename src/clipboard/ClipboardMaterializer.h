#pragma once

#include "clipboard/ClipboardData.h"

/// Makes a captured selection ready for insertion into one target document: in a text the speaker
/// placeholders go (the caller re-creates the marks) and the timestamp placeholders stay; in any
/// other document, or with no target, speaker labels and display times are written inline.
/// Stateless; reads snapshots through `ClipboardModel`.
class ClipboardMaterializer {
public:
    ClipboardMaterializer() = delete;

    /// One replacement of `length` characters at `position` by `text`.
    struct Replacement {
        int position = 0;
        int length = 0;
        std::wstring text;
    };

    /// Translates positions of a text into the text after its replacements. A copy of a long
    /// transcript has a replacement per speaker turn: each position maps by a binary search,
    /// and the text is rebuilt in one pass.
    class PositionMap {
    public:
        /// Sorts the replacements by ascending position.
        explicit PositionMap(std::vector<Replacement> replacements);
        /// `p` plus the growth of every replacement before it: a replaced character maps to the
        /// start of its replacement text, the position right behind it to that text's end.
        int map(int position) const;
        /// From `map(start)` to `map(end)`.
        Range map(const Range& range) const;
        /// `text` with the replacements made. One that reaches outside the text, or into the one
        /// before it, would come from an inconsistent model and is left out.
        std::wstring apply(const std::wstring& text) const;
        const std::vector<Replacement>& getReplacements() const { return m_replacements; }

    private:
        std::vector<Replacement> m_replacements;
        /// The growth of the replacements before each one, and of all of them at the end.
        std::vector<long> m_growthBefore;
    };

    static MaterializedClipboardSelection materialize(const ClipboardSelection& selection,
                                                      const ClipboardDocumentPtr& target);
    /// Every range mapped, in the `StyleList::styleTypes` order.
    static StyleList mapStyles(const StyleList& styles, const PositionMap& map);
    static std::vector<int> mapParagraphs(const std::vector<int>& paraStarts,
                                          const PositionMap& map);
};
