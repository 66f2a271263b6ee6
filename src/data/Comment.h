#pragma once

#include "data/Memoable.h"
#include "data/Passage.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Memo;

/// An ordered list of memos (and AI impulses) attached to a range of a document. A data item of
/// the project of its document; the memos are held by the comment's memo list.
class Comment : public Passage, public Memoable {
public:
    /// The memos in the given order; their owner links are not touched.
    Comment(const std::shared_ptr<Document>& document, Range range,
            std::vector<std::shared_ptr<Memo>> memos);
    Comment(const std::shared_ptr<Document>& document, Range range,
            const std::list<std::shared_ptr<Memo>>& memos);
    /// A new comment of the same document and range holding copies of the source's memos and AI
    /// impulses (never the same memo objects); the copies have no owner until the caller that
    /// takes the comment into a shared pointer adopts them (`adoptMemos`).
    Comment(const Comment& other);

    Comment* clone() const override;

    /// Makes the comment the owner of every memo in its list.
    static void adoptMemos(const std::shared_ptr<Comment>& comment);

    /// The first plain memo, or null.
    std::shared_ptr<Memo> getMemo() const;
    /// Always empty.
    std::wstring getName() const override;

    /// False for anything but a comment of the same passage type (a comment and an AI comment
    /// never merge); else the passage test.
    bool mergeable(const std::shared_ptr<Passage>& other) override;
    using Passage::mergeable;

    /// Whether the document is a memo whose living owner is a comment.
    static bool isMemoOfComment(const std::shared_ptr<Document>& document);
    /// The display order: smaller end first; at equal ends the later created (whole seconds)
    /// first; within one second a plain comment before an AI comment.
    static bool displayBefore(const Comment* a, const Comment* b);

    std::wstring toString() const override;
    int hashCode() const override;
    std::wstring buildReference() const;
    /// A one-line quotation of the commented text; empty for an empty or the null document.
    virtual std::wstring getShortInfo() const;

protected:
    /// For subclasses that retag themselves.
    struct NoTag {};
    Comment(const std::shared_ptr<Document>& document, Range range,
            const std::list<std::shared_ptr<Memo>>& memos, NoTag);
};
