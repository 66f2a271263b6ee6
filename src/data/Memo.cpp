/*
 * Builds memos and AI impulses around a weakly held owner and words the citation that says where a
 * memo belongs. The constructors that take an owner record whether it is alive at that moment.
 * Each constructor then sets the type tag, those of AIImpuls replacing the one Memo has just set.
 * Queries that depend on the owner lock the weak reference first and have a fallback for when it
 * is gone.
 */
#include "data/Memo.h"

#include "data/Code.h"
#include "data/DocumentOverlays.h"
#include "data/LanguageText.h"
#include "data/Memoable.h"
#include "data/Project.h"

namespace {

bool isLive(const std::weak_ptr<Memoable>& owner)
{
    return !owner.expired();
}

}  // namespace

// m_owned keeps its default of false, and a later setOwner() does not change that.
Memo::Memo()
{
    setTag(DataItemType::MEMO, dataItemTagSet(DataItemType::MEMO));
}

// isLive() has to read the member, since the parameter has been moved from by then. This works
// because m_owner is declared before m_owned.
Memo::Memo(std::weak_ptr<Memoable> owner, std::wstring content, std::vector<int> paraStarts)
    : Document(std::move(content), std::move(paraStarts)), m_owner(std::move(owner)),
      m_owned(isLive(m_owner))
{
    setTag(DataItemType::MEMO, dataItemTagSet(DataItemType::MEMO));
}

Memo::Memo(std::weak_ptr<Memoable> owner, const std::vector<std::wstring>& paragraphs)
    : Document(paragraphs), m_owner(std::move(owner)), m_owned(isLive(m_owner))
{
    setTag(DataItemType::MEMO, dataItemTagSet(DataItemType::MEMO));
}

Memo::Memo(std::weak_ptr<Memoable> owner) : m_owner(std::move(owner)), m_owned(isLive(m_owner))
{
    setTag(DataItemType::MEMO, dataItemTagSet(DataItemType::MEMO));
}

// Starts DataItem and Groupable afresh and hands only the document part of the source on. The
// source's owner plays no part: m_owned follows the new owner.
Memo::Memo(const Memo& source, std::weak_ptr<Memoable> owner)
    : DataItem(), Document(&source), Groupable(), m_owner(std::move(owner)),
      m_owned(isLive(m_owner))
{
    setTag(DataItemType::MEMO, dataItemTagSet(DataItemType::MEMO));
}

Memo::~Memo() = default;

std::shared_ptr<Memo> Memo::clone(const std::weak_ptr<Memoable>& owner) const
{
    return std::make_shared<Memo>(*this, owner);
}

std::shared_ptr<Project> Memo::getProject() const
{
    if (const std::shared_ptr<Memoable> owner = m_owner.lock()) {
        return owner->getProject();
    }
    return DataItem::getProject();
}

// The owner goes into the hash, so the value can change when the owner is replaced or dies. Do not
// keep a memo in a container keyed by this hash across such a change.
int Memo::hashCode() const
{
    HashCode hash;
    hash.add(Document::hashCode());
    if (const std::shared_ptr<Memoable> owner = m_owner.lock()) {
        hash.add(static_cast<const Hashable*>(owner.get()));
    }
    return hash.getHashCode();
}

std::wstring Memo::getReferenceString(Range range) const
{
    std::wstring result;
    result.reserve(1000);
    const std::shared_ptr<Memoable> owner = m_owner.lock();
    if (!owner) {
        return result;
    }
    // A range that misses either end of the memo is partial: with a length of 100, 0 to 100 is
    // whole and 10 to 100 is partial. Only the AI_COMMENT and COMMENT owners below word the two
    // cases differently.
    const bool partial = range.getStart() > 0 || range.getEnd() < getContentLength();
    const DataItemType type = owner->getTagValue();
    const std::uint64_t tags = owner->getTagSet();
    // The order matters: exact tag values come first, then the GROUP bit of the tag set, and the
    // cast to Code last. An owner that fits no branch leaves the result empty.
    if (type == DataItemType::AI_COMMENT) {
        result += languageText(partial ? "AI_IMPULS_OF" : "AI_IMPULS_FROM") + L": " +
                  DocumentOverlays::get().getPassageReference(*owner);
    } else if (type == DataItemType::AI_DIALOG) {
        result += languageText("COMMENT_OF_AIDIALOG") + L": " + owner->getName();
    } else if (type == DataItemType::COMMENT) {
        result += languageText(partial ? "OF_MEMO_FROM" : "MEMO_FROM") + L": " +
                  DocumentOverlays::get().getPassageReference(*owner);
    } else if (type == DataItemType::TEXT) {
        // For a text owner the memo's own tag picks the wording; the other branches look at the
        // owner alone.
        const bool impuls = getTagValue() == DataItemType::AI_IMPULS;
        result += languageText(impuls ? "AI_IMPULS_OF_TEXT" : "COMMENT_OF_TEXT") + L": " +
                  owner->getName();
    } else if ((tags & static_cast<std::uint64_t>(DataItemType::GROUP)) != 0) {
        result += languageText("COMMENT_OF_GROUP") + L": " + owner->getName();
    } else if (const auto* code = dynamic_cast<const Code*>(owner.get())) {
        const std::shared_ptr<Project> project = code->getProject();
        // The two special codes of the project are recognised by address, so another code with the
        // same path is cited as an ordinary one. A code without a project also ends in the last
        // branch.
        if (project && project->getAIMemoCode().get() == code) {
            result += languageText("ALL_AI_IMPULSES_COMMENT");
        } else if (project && project->getMemoCode().get() == code) {
            result += languageText("COMMENT_OF") + L" '" + code->getPath() + L"'";
        } else {
            result += languageText("COMMENT_OF_CODE") + L": " + code->getPath();
        }
    }
    return result;
}

AIImpuls::AIImpuls()
{
    setTag(DataItemType::AI_IMPULS, dataItemTagSet(DataItemType::AI_IMPULS));
}

AIImpuls::AIImpuls(std::weak_ptr<Memoable> owner, std::wstring content, std::vector<int> paraStarts)
    : Memo(std::move(owner), std::move(content), std::move(paraStarts))
{
    // Must come after the Memo constructor, which has set the MEMO tag. Memoable tells the two
    // kinds apart by this exact value.
    setTag(DataItemType::AI_IMPULS, dataItemTagSet(DataItemType::AI_IMPULS));
}

AIImpuls::AIImpuls(std::weak_ptr<Memoable> owner, const std::vector<std::wstring>& paragraphs)
    : Memo(std::move(owner), paragraphs)
{
    setTag(DataItemType::AI_IMPULS, dataItemTagSet(DataItemType::AI_IMPULS));
}

AIImpuls::AIImpuls(std::weak_ptr<Memoable> owner) : Memo(std::move(owner))
{
    setTag(DataItemType::AI_IMPULS, dataItemTagSet(DataItemType::AI_IMPULS));
}

// DataItem is named here because a virtual base is initialised by the most derived class; the
// initialiser in Memo's constructor is skipped when an AIImpuls is built.
AIImpuls::AIImpuls(const AIImpuls& source, std::weak_ptr<Memoable> owner)
    : DataItem(), Memo(source, std::move(owner))
{
    setTag(DataItemType::AI_IMPULS, dataItemTagSet(DataItemType::AI_IMPULS));
}

// Keeps the kind when cloning through a Memo pointer; the inherited version would build a plain
// Memo.
std::shared_ptr<Memo> AIImpuls::clone(const std::weak_ptr<Memoable>& owner) const
{
    return std::make_shared<AIImpuls>(*this, owner);
}
