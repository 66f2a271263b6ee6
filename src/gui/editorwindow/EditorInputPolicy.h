#pragma once

#include "utils/Range.h"

#include <memory>
#include <optional>
#include <string>

class Document;

/// The word-limit state an input policy reports for a document.
struct EditorInputLimitState {
    int count = 0;
    /// 0 or less: unlimited.
    int limit = 0;
    int remaining = 0;
    bool limited = false;
    bool reached = false;
    bool exceeded = false;

    /// The state of `count` units against `limit`, with the derived fields filled in.
    static EditorInputLimitState make(int count, int limit);
    /// Equal in everything but `remaining`, which follows from the rest.
    bool sameAnnouncement(const EditorInputLimitState& other) const;
};

/// The answer of a policy to one insertion.
struct EditorInsertionConstraint {
    /// What may be inserted in place of the range; absent when refused.
    std::optional<std::wstring> text;
    bool blocked = false;
    /// The state of the document as it would be after the insertion.
    EditorInputLimitState state;
};

/// The rule an editor consults before every user insertion.
class EditorInputPolicy {
public:
    virtual ~EditorInputPolicy() = default;
    /// The state of the document as it is.
    virtual EditorInputLimitState evaluate(const std::shared_ptr<Document>& document) = 0;
    /// Whether `text` may replace `range` of the document.
    virtual EditorInsertionConstraint constrainInsertion(const std::shared_ptr<Document>& document,
                                                         const Range& range,
                                                         const std::wstring& text) = 0;
};
