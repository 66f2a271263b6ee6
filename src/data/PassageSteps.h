#pragma once

#include "utils/Range.h"

#include <memory>

class Coding;
class Comment;
class Document;
class Memo;
class Memoable;
class MetaInfoRange;
class Passage;

/// The single passage changes that the passage registry makes when it adjusts passages to text
/// edits. The command library puts undoable versions in place at start-up (`installCommands`);
/// until then each change is applied directly with the registry's notifications, without undo
/// and without merging.
///
/// Threads: installed once on the main thread; used on the main thread.
class PassageSteps {
public:
    virtual ~PassageSteps() = default;

    /// Gives the coding the range (merging with codings of its code); returns the resulting
    /// coding.
    virtual std::shared_ptr<Coding> modifyCoding(const std::shared_ptr<Coding>& coding,
                                                 Range range) const;
    virtual std::shared_ptr<Comment> modifyComment(const std::shared_ptr<Comment>& comment,
                                                   Range range) const;
    virtual std::shared_ptr<MetaInfoRange>
    modifyMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range, Range newRange) const;
    /// Moves the document's passages that start at `from` or later by `distance`, announced
    /// once (`PassageRegistry::shiftPassages`).
    virtual void shiftPassages(const std::shared_ptr<Document>& document, int from,
                               int distance) const;
    /// Deletes the comment together with its memos.
    virtual void deleteComment(const std::shared_ptr<Comment>& comment) const;
    /// Deletes a coding or meta-information range.
    virtual void deletePassage(const std::shared_ptr<Passage>& passage) const;

    /// Moves the memo from its owner to `owner` at `index` (-1 or past the end appends); no
    /// owner, or an owner that refuses it, leaves the memo without owner. Comments among the old
    /// and new owner announce their changed memo lists (`CHANGE`, `MEMOS`; once when both are
    /// the same). No undo. False for a null memo or a refusing owner.
    static bool moveMemo(const std::shared_ptr<Memo>& memo, const std::shared_ptr<Memoable>& owner,
                         int index);

    static const PassageSteps& get();
    /// Replaces the steps (null restores the direct default) and hands back the ones it
    /// replaced.
    static std::shared_ptr<const PassageSteps> set(std::shared_ptr<const PassageSteps> steps);
};
