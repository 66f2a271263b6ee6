/*
 * Ties a code to a document range and keeps the passage registry informed when that code is
 * replaced. Both constructors end in `tagAndJoinProjectOf`, which marks the object in its two type
 * systems and takes over the document's project. Merging and ordering add the code to the tests
 * inherited from `Passage`, and `buildReference` derives a citation from the kind of document that
 * holds the range.
 */
#include "data/Coding.h"

#include "data/Code.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"

namespace {

// Tag sets are bit masks, so an item that carries several type bits answers true for each of them.
bool hasDataItemBit(const DataItem& item, DataItemType type)
{
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

}  // namespace

Coding::Coding(const std::shared_ptr<Document>& document, Range range, std::shared_ptr<Code> code)
    : Passage(document, range), m_code(std::move(code))
{
    tagAndJoinProjectOf(document);
}

Coding::Coding(const std::shared_ptr<Document>& document, Range range, std::shared_ptr<Code> code,
               const LifeCycle& times)
    : Passage(document, range, times), m_code(std::move(code))
{
    tagAndJoinProjectOf(document);
}

// Runs in the constructor body, after the bases are built, so these tags replace what the bases
// set. Without a document the project is left as it was.
void Coding::tagAndJoinProjectOf(const std::shared_ptr<Document>& document)
{
    TypedObject<PassageType>::setTag(PassageType::CODING, passageTagSet(PassageType::CODING));
    TypedObject<DataItemType>::setTag(DataItemType::CODING, dataItemTagSet(DataItemType::CODING));
    if (document) {
        DataItem::setProject(document->getProject());
    }
}

// Delegates to the ordinary constructor instead of copying the bases, so identity and times are
// not carried over.
Coding::Coding(const Coding& other) : Coding(other.getDocument(), other.getRange(), other.m_code)
{
}

Coding* Coding::clone() const
{
    return new Coding(*this);
}

// The order matters: observers are warned while the old code is still in place, `codeChanged` gets
// both old and new once the swap is done, and the update goes out last. `before` keeps the old
// code alive until then.
void Coding::setCode(std::shared_ptr<Code> code)
{
    if (code == m_code) {
        return;
    }
    const PassageEvent event(this, EditMode::CHANGE, PassageEvent::Property::CODE);
    PassageRegistry::beforeUpdateNotification(event);
    std::shared_ptr<Code> before = std::move(m_code);
    m_code = std::move(code);
    PassageRegistry::codeChanged(*this, before);
    PassageRegistry::updateNotification(event);
}

bool Coding::mergeable(const std::shared_ptr<Passage>& other)
{
    return mergeable(other.get());
}

// A null `other` fails the cast and gives false.
bool Coding::mergeable(Passage* other)
{
    const auto* coding = dynamic_cast<Coding*>(other);
    return coding != nullptr && coding->m_code == m_code && Passage::mergeable(other);
}

// Both codings need a code when their ranges are equal. Equal paths give false in both directions,
// as a strict ordering requires.
bool Coding::isLessThen(Passage* other)
{
    if (const auto* coding = dynamic_cast<Coding*>(other);
        coding != nullptr && coding->getRange() == getRange()) {
        return m_code->getPath() < coding->m_code->getPath();
    }
    return Passage::isLessThen(other);
}

std::wstring Coding::toString() const
{
    return Passage::toString() + L"  code: " + (m_code ? m_code->toString() : std::wstring());
}

int Coding::hashCode() const
{
    HashCode hash;
    hash.add(Passage::hashCode());
    if (m_code) {
        hash.add(m_code->hashCode());
    }
    return hash.getHashCode();
}

std::wstring Coding::buildReference() const
{
    const std::shared_ptr<Document>& document = getDocument();
    if (!document) {
        return {};
    }
    if (const auto* text = dynamic_cast<const Text*>(document.get())) {
        return paragraphReference(text->getName());
    }
    const auto* memo = dynamic_cast<const Memo*>(document.get());
    if (memo == nullptr) {
        return {};
    }
    // The owner is held weakly; a memo whose owner is gone has no citation.
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    if (!owner) {
        return {};
    }
    if (hasDataItemBit(*owner, DataItemType::TEXT)) {
        return owner->getName() + L", " + languageText("TEXT_COMMENT");
    }
    // A comment has no name of its own, so its reference is used: a coding in a memo on a text
    // comment cites the paragraphs of that comment.
    if (hasDataItemBit(*owner, DataItemType::COMMENT)) {
        const auto* comment = dynamic_cast<const Comment*>(owner.get());
        return languageText("MEMO_FROM") + L" " +
               (comment != nullptr ? comment->buildReference() : std::wstring());
    }
    if (hasDataItemBit(*owner, DataItemType::GROUP)) {
        return owner->getName() + L", " + languageText("GROUP_COMMENT");
    }
    if (hasDataItemBit(*owner, DataItemType::CODE)) {
        return owner->getName() + L", " + languageText("CODE_COMMENT");
    }
    return {};
}
