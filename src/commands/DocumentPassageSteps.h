#pragma once

#include "utils/Range.h"

#include <list>
#include <memory>

class Document;
class MetaInfoRange;

/// The passage work that the document commands hand on: deleting a document's passages with
/// it, keeping an AI impulse's meta-information ranges across its removal, and keeping passages
/// and person ranges in step with content edits. The default carries them out through passage
/// commands, in the undo step of the running document command; this base class does nothing
/// (for documents without passages).
///
/// Threads: replaced only on the main thread; used on the thread that runs the commands.
class DocumentPassageSteps {
public:
    using MetaInfoRanges = std::list<std::shared_ptr<MetaInfoRange>>;

    virtual ~DocumentPassageSteps() = default;

    /// Deletes every passage of the document (comments with their memos).
    virtual void deletePassages(const std::shared_ptr<Document>& document) const;
    /// The AI and AI-status meta-information ranges of a document that is exactly an AI
    /// impulse; empty for any other document.
    virtual MetaInfoRanges collectAIImpulseRanges(const std::shared_ptr<Document>& document) const;
    /// Inserts again, with notification, those of the ranges that are no longer registered.
    virtual void restoreRanges(const MetaInfoRanges& ranges) const;
    /// Grows and moves the passages after text was inserted over `inserted`.
    virtual void expandPassages(const std::shared_ptr<Document>& document, Range inserted) const;
    /// Shrinks, moves and deletes the passages and person ranges after `removed` was removed.
    virtual void narrowPassages(const std::shared_ptr<Document>& document, Range removed) const;

    static const DocumentPassageSteps& get();
    /// Replaces the steps (null restores the passage-command default) and hands back the ones
    /// it replaced.
    static std::shared_ptr<const DocumentPassageSteps>
    set(std::shared_ptr<const DocumentPassageSteps> steps);
};
