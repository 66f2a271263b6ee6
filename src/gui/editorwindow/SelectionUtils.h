#pragma once

#include "clipboard/ClipboardModel.h"

#include <wx/string.h>

#include <functional>
#include <list>
#include <memory>
#include <vector>

class Block;
class Comment;
class Selection;

/// Stateless functions over lists of editor selections for copying: the selections in the memos
/// of a comment, cutting text selections at the ends of comments whose memos are selected too,
/// sorting into the order of a block chain, and the copied text. Lists share the `Selection`
/// objects of their input unless a function says it makes new ones. Main thread.
class SelectionUtils {
public:
    using Selections = std::list<std::shared_ptr<Selection>>;

    /// The memo selections of the list, in list order, whose document is one of the comment's
    /// memos.
    static Selections getSelectionsOfMemo(const std::shared_ptr<Comment>& comment,
                                          const Selections& selections);
    /// Whether `memo` is a memo selection whose owner is a comment in `text`'s document whose
    /// last position lies in `text`'s range.
    static bool containsEndOfMemoPassage(const std::shared_ptr<Selection>& text,
                                         const std::shared_ptr<Selection>& memo);
    /// Whether that holds for any selection of the list.
    static bool containsEndOfMemoPassage(const Selections& selections,
                                         const std::shared_ptr<Selection>& memo);
    /// New text selections cut at the end of each comment inside them whose memos are selected,
    /// with those memo selections right after the cut (the order the editor shows them in).
    /// A piece that would run backwards (nested comments) is empty and left out; text selections
    /// of length 0 give nothing.
    static Selections splitSelectionsByMemos(const Selections& selections);
    /// The selections in the order of the chain from `first`: each with the first block it
    /// intersects, by position within a block. Selections that intersect no block are left out.
    /// `hints`, the editor's last index of the chain (possibly stale), only speeds up the walk.
    /// The chain is walked in one go.
    static Selections sortSelectionsInBlockOrder(const Selections& selections, Block* first,
                                                 const std::vector<Block*>& hints = {});
    /// The same for the chain that starts at `first()`, whose walk lets the window of a long
    /// work that paints answer between slices of it (`LongWork::paceCurrent`): a chain that
    /// changed meanwhile is walked again from `first()`, then in one go.
    static Selections sortSelectionsInBlockOrder(const Selections& selections,
                                                 const std::function<Block*()>& first,
                                                 const std::vector<Block*>& hints = {});
    /// The copied text of the kind. Selections that open a quote are changed in place by the
    /// kind `COPY_WITH_REFERENCE`: pass copies.
    static wxString createClipboardData(const Selections& selections, SelectionCopyType type);
};
