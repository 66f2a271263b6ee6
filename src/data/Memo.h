#pragma once

#include "data/Document.h"
#include "data/Groupable.h"

#include <memory>
#include <string>
#include <vector>

class Memoable;

/// A small rich-text document about one item (its owner, held weakly). A memo made with a live
/// owner is an owned memo; it stays one when it is detached later, so that the document
/// commands can attach it again.
///
/// Sends nothing: attaching a memo takes two steps done by the callers (set the owner, and put
/// the memo into the owner's list).
class Memo : public Document, public Groupable {
public:
    Memo();
    Memo(std::weak_ptr<Memoable> owner, std::wstring content, std::vector<int> paraStarts);
    Memo(std::weak_ptr<Memoable> owner, const std::vector<std::wstring>& paragraphs);
    explicit Memo(std::weak_ptr<Memoable> owner);
    /// A new memo (new id and times) with copies of the source's content, starts and stylings.
    Memo(const Memo& source, std::weak_ptr<Memoable> owner);
    ~Memo() override;

    const std::weak_ptr<Memoable>& getOwner() const { return m_owner; }
    /// Replaces the owner reference; no list is touched.
    void setOwner(const std::weak_ptr<Memoable>& owner) { m_owner = owner; }
    /// Whether the memo was made for an owner.
    bool isOwnedMemo() const { return m_owned; }

    /// A new memo of the same kind for `owner`; not added to the owner's list.
    virtual std::shared_ptr<Memo> clone(const std::weak_ptr<Memoable>& owner) const;

    int getDocType() const override { return 2; }
    bool allowsMemoCreation() const override { return false; }
    bool allowsUserAIImpulseCreation() const override { return false; }
    bool allowsUserAIDialogCreation() const override { return false; }
    /// The owner's project while the owner lives; else the memo's own.
    std::shared_ptr<Project> getProject() const override;
    int hashCode() const override;
    /// The citation of a range of this memo, by the kind of its owner; empty without owner.
    std::wstring getReferenceString(Range range) const override;
    std::wstring toString() const override { return Document::toString(); }

private:
    std::weak_ptr<Memoable> m_owner;
    bool m_owned = false;
};

/// A memo written by the AI assistant; the user may not edit its text.
class AIImpuls : public Memo {
public:
    AIImpuls();
    AIImpuls(std::weak_ptr<Memoable> owner, std::wstring content, std::vector<int> paraStarts);
    AIImpuls(std::weak_ptr<Memoable> owner, const std::vector<std::wstring>& paragraphs);
    explicit AIImpuls(std::weak_ptr<Memoable> owner);
    AIImpuls(const AIImpuls& source, std::weak_ptr<Memoable> owner);

    bool allowsUserTextEditing() const override { return false; }
    std::shared_ptr<Memo> clone(const std::weak_ptr<Memoable>& owner) const override;
};
