#pragma once

#include "data/Comment.h"

#include <list>
#include <memory>
#include <vector>

/// A comment written by the AI assistant: its first entry is an AI impulse. Merges only with AI
/// comments.
class AIComment : public Comment {
public:
    /// Holds the memos in the given order; their owner links are not touched.
    AIComment(const std::shared_ptr<Document>& document, Range range,
              std::vector<std::shared_ptr<Memo>> memos);
    AIComment(const std::shared_ptr<Document>& document, Range range,
              const std::list<std::shared_ptr<Memo>>& memos);
    /// A new AI comment (own id) over the same document and range that shares every memo and AI
    /// impulse of the source, in order; the memos' owner stays the source. Unlike a plain
    /// comment's copy, nothing is duplicated: callers that need independent memos (copying
    /// passages into another document) clone the memos themselves.
    AIComment(const AIComment& other);

    AIComment* clone() const override;
};
