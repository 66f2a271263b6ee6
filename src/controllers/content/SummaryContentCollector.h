#pragma once

#include "controllers/content/SummaryFilterData.h"

#include <list>
#include <memory>

class Code;
class Memo;
class Passage;
class Text;

/// Decides what the summary view shows of its one selected object (a text, an AI dialog, a
/// group or a code): the codings and, as whole-document ranges, the memos that concern it. No
/// state; it changes no data. Main thread only.
class SummaryContentCollector {
public:
    struct Content {
        /// Codings first, then one range over each collected memo; unordered for display.
        std::list<std::shared_ptr<Passage>> passages;
        /// The memos collected on the way, repeats included.
        std::list<std::shared_ptr<Memo>> memos;
    };

    /// The content for `data`; empty when nothing is selected or the selected object is gone.
    Content collect(const SummaryFilterData& data) const;

    /// The codings of the text, of its memos and of the memos of its comments.
    void addCodingsForText(std::list<std::shared_ptr<Passage>>& out,
                           const std::shared_ptr<Text>& text) const;
    /// The plain memos of the text's comments of positive length.
    void addCommentsForText(std::list<std::shared_ptr<Memo>>& out,
                            const std::shared_ptr<Text>& text) const;
    /// The plain memos of the comments that concern the code (all comments for the memo code,
    /// the AI comments' memos and impulses for the AI memo code).
    void addCommentsForCode(std::list<std::shared_ptr<Memo>>& out,
                            const std::shared_ptr<Code>& code) const;
    void addMemosAsDocRanges(Content& content) const;
    /// Drops blank passages, except the memos of comments, which are shown even when blank.
    void removeInvisiblePassages(Content& content) const;
};
