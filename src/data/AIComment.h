#pragma once

#include "data/Comment.h"

/// A comment written by the AI assistant: its first entry is an AI impulse. Merges only with AI
/// comments.
class AIComment : public Comment {
public:
    AIComment(const std::shared_ptr<Document>& document, Range range,
              std::vector<std::shared_ptr<Memo>> memos);
    /// A new AI comment holding copies of the source's memos (see `Comment`).
    AIComment(const AIComment& other);

    AIComment* clone() const override;
};
