#pragma once

#include <memory>
#include <optional>
#include <string>

class Document;
class Memoable;

/// What documents need to know of the passages and speakers laid over them, which live in the
/// passage and person registries. The default is the passage registry's answers
/// (`PassageOverlays`), in force from the start; this base class answers as for a document
/// without passages and speakers (for tests that need such documents).
///
/// Threads: replaced only on the main thread, before documents are used; the answers are
/// asked on the thread that works on the document's project.
class DocumentOverlays {
public:
    virtual ~DocumentOverlays() = default;

    /// The name of the speaker whose speaker range contains `position`; none when there is no
    /// such speaker.
    virtual std::optional<std::wstring> getSpeakerName(const std::shared_ptr<Document>& document,
                                                       int position) const;
    /// Copies the codings and comments (with copies of their memos) of `source` into `target`,
    /// moved by `offset`, and registers the copies.
    virtual void copyPassages(const std::shared_ptr<Document>& source,
                              const std::shared_ptr<Document>& target, int offset) const;
    /// Whether at least one coding lies in the document.
    virtual bool hasCodings(const std::shared_ptr<Document>& document) const;
    /// For an owner that is a passage (a comment): the reference string of its document for its
    /// range. Empty for any other owner.
    virtual std::wstring getPassageReference(const Memoable& owner) const;

    /// The overlays in force (`PassageOverlays` unless replaced).
    static const DocumentOverlays& get();
    /// Replaces the overlays (null restores `PassageOverlays`) and hands back the ones it
    /// replaced.
    static std::shared_ptr<const DocumentOverlays>
    set(std::shared_ptr<const DocumentOverlays> overlays);
};
