#pragma once

#include "data/LifeCycle.h"
#include "utils/Range.h"

#include <memory>
#include <unordered_map>
#include <vector>

class Code;
class Comment;
class Document;

/// A coding as a snapshot that is only written to a project file keeps it: what the file says
/// of a coding, without a registered passage. Its code is the one of the coded item (the live
/// project's), taken only as a key of the records' code table (`CodingRecords::setCodes`) and
/// never read through: the snapshot is made faster without a look-up per coding, and the writer
/// looks the codes up on its own thread.
struct CodingRecord {
    Range range;
    const Code* code = nullptr;
    LifeCycle times;
};

/// A comment as such a snapshot keeps it: what the file says of a comment. A comment with memos
/// keeps them on an unregistered copy of the comment, which owns the memos' copies; one without
/// memos needs no comment object at all.
struct CommentRecord {
    Range range;
    LifeCycle times;
    bool fromAssistant = false;
    /// Null when the comment has no memos.
    std::shared_ptr<Comment> withMemos;
};

/// A coding of the records as the file holds it: its code resolved.
struct WrittenCoding {
    Range range;
    const std::shared_ptr<Code>* code;
    const LifeCycle* times;
};

/// The codings and comments of a snapshot's documents as records (see
/// `Project::keepCodingsAsRecords`), each document's in the order its stored passages would
/// have. Written on the main thread while the snapshot is made, read by the thread that writes
/// it afterwards.
class CodingRecords {
public:
    /// Appends to the document's records, which are in position order.
    void add(const Document* document, std::vector<CodingRecord> records);
    /// Whether the document's codings are kept here.
    bool holdsCodingsOf(const Document* document) const;
    /// The document's codings in the order of stored codings (those over the same characters by
    /// the path of their codes), each with the code it is written with; those whose code has no
    /// entry in the code table are left out.
    std::vector<WrittenCoding> codingsOf(const Document* document) const;

    /// The code table: the code that records of a coded item's code are written with. Entries
    /// that the table has already are replaced.
    void setCodes(const std::unordered_map<const Code*, std::shared_ptr<Code>>& codes);
    /// One entry of the code table, unless it has one for `key`.
    void addCode(const Code* key, const std::shared_ptr<Code>& code);

    /// Sets the document's comments.
    void setComments(const Document* document, std::vector<CommentRecord> comments);
    /// Null for a document whose comments are not kept here.
    const std::vector<CommentRecord>* findComments(const Document* document) const;

private:
    std::unordered_map<const Document*, std::vector<CodingRecord>> m_records;
    std::unordered_map<const Code*, std::shared_ptr<Code>> m_codes;
    std::unordered_map<const Document*, std::vector<CommentRecord>> m_comments;
};
