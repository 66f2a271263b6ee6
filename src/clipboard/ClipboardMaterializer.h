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

    /// Translates positions of a text into the text after its replacements.
    class PositionMap {
    public:
        /// Sorts the replacements by ascending position.
        explicit PositionMap(std::vector<Replacement> replacements);
        /// `p` plus the growth of every replacement before it: a replaced character maps to the
        /// start of its replacement text, the position right behind it to that text's end.
        int map(int position) const;
        /// From `map(start)` to `map(end)`.
        Range map(const Range& range) const;
        const std::vector<Replacement>& getReplacements() const { return m_replacements; }

    private:
        std::vector<Replacement> m_replacements;
    };

    static MaterializedClipboardSelection materialize(const ClipboardSelection& selection,
                                                      const ClipboardDocumentPtr& target);
    /// Every range mapped, in the `StyleList::styleTypes` order.
    static StyleList mapStyles(const StyleList& styles, const PositionMap& map);
    static std::vector<int> mapParagraphs(const std::vector<int>& paraStarts,
                                          const PositionMap& map);
};
