/*
 * Attaches memos to a document range and gives comments their order, citation and short display
 * text. Construction funnels into one untagged constructor that joins the document's project, and
 * the public path adds the tags afterwards. Copying clones the memos, but their owner has to be
 * set in a second step through `adoptMemos`, once the copy is held by a shared pointer.
 */
#include "data/Comment.h"

#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/Text.h"

#include <chrono>
#include <vector>

namespace {

constexpr int SHORT_INFO_LIMIT = 60;

// Cuts off fractions of a second, so comments created within the same second count as equally old.
long long createdSeconds(const Comment* comment)
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               comment->getCreated().time_since_epoch())
        .count();
}

}  // namespace

Comment::Comment(const std::shared_ptr<Document>& document, Range range,
                 std::vector<std::shared_ptr<Memo>> memos)
    : Comment(document, range, std::list<std::shared_ptr<Memo>>(memos.begin(), memos.end()))
{
}

Comment::Comment(const std::shared_ptr<Document>& document, Range range,
                 const std::list<std::shared_ptr<Memo>>& memos)
    : Comment(document, range, memos, NoTag{})
{
    TypedObject<PassageType>::setTag(PassageType::COMMENT, passageTagSet(PassageType::COMMENT));
    TypedObject<DataItemType>::setTag(DataItemType::COMMENT, dataItemTagSet(DataItemType::COMMENT));
}

// Leaves both type tags alone, so whoever delegates here has to set them.
Comment::Comment(const std::shared_ptr<Document>& document, Range range,
                 const std::list<std::shared_ptr<Memo>>& memos, NoTag)
    : Passage(document, range), Memoable(memos)
{
    if (document) {
        DataItem::setProject(document->getProject());
    }
}

// Starts without memos and inserts clones, so original and copy share none. A constructor has no
// shared reference to its own object to offer as owner, hence `adoptMemos`.
Comment::Comment(const Comment& other)
    : Comment(other.getDocument(), other.getRange(), std::list<std::shared_ptr<Memo>>())
{
    for (const auto& memo : other.getMemos(TypeFilter<Memo>())) {
        insertMemo(memo->clone({}), -1);
    }
}

// The caller owns the returned object.
Comment* Comment::clone() const
{
    return new Comment(*this);
}

// Call this with the shared pointer that holds the comment. Until then `getOwner` on cloned memos
// need not lead to this comment, and `isMemoOfComment` depends on that owner.
void Comment::adoptMemos(const std::shared_ptr<Comment>& comment)
{
    if (!comment) {
        return;
    }
    for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
        memo->setOwner(std::static_pointer_cast<Memoable>(comment));
    }
}

std::shared_ptr<Memo> Comment::getMemo() const
{
    return getFirstMemo();
}

std::wstring Comment::getName() const
{
    return {};
}

bool Comment::mergeable(const std::shared_ptr<Passage>& other)
{
    if (dynamic_cast<Comment*>(other.get()) == nullptr) {
        return false;
    }
    return Passage::mergeable(other.get());
}

// Tests tag bits for both the document and the owner, so an owner whose tag set includes the
// comment bit counts whatever its own tag value is. A memo whose owner has expired gives false.
bool Comment::isMemoOfComment(const std::shared_ptr<Document>& document)
{
    if (!document ||
        (document->getTagSet() & static_cast<std::uint64_t>(DataItemType::MEMO)) == 0) {
        return false;
    }
    const auto* memo = dynamic_cast<const Memo*>(document.get());
    if (memo == nullptr) {
        return false;
    }
    const auto owner = memo->getOwner().lock();
    return owner && (owner->getTagSet() & static_cast<std::uint64_t>(DataItemType::COMMENT)) != 0;
}

// The earlier end comes first, then the newer comment, then the plain one before the assistant's.
// With the same end and creation at 5.2 s and 5.9 s, both count as second 5, so the tags decide.
// Otherwise the answer is false both ways, which sorting needs.
bool Comment::displayBefore(const Comment* a, const Comment* b)
{
    if (a->getEnd() != b->getEnd()) {
        return a->getEnd() < b->getEnd();
    }
    const long long first = createdSeconds(a);
    const long long second = createdSeconds(b);
    if (first != second) {
        return first > second;
    }
    return a->TypedObject<DataItemType>::getTagValue() == DataItemType::COMMENT &&
           b->TypedObject<DataItemType>::getTagValue() == DataItemType::AI_COMMENT;
}

std::wstring Comment::toString() const
{
    std::wstring text = Passage::toString() + L"  memos: ";
    for (const auto& memo : getMemos(TypeFilter<Memo>())) {
        text += L"\n" + memo->toString();
    }
    return text;
}

int Comment::hashCode() const
{
    HashCode hash;
    hash.add(Passage::hashCode());
    for (const auto& memo : getMemos(TypeFilter<Memo>())) {
        hash.add(memo->hashCode());
    }
    return hash.getHashCode();
}

std::wstring Comment::buildReference() const
{
    if (const auto* text = dynamic_cast<const Text*>(getDocument().get())) {
        return paragraphReference(text->getName());
    }
    return {};
}

// Quotes up to 60 characters in full; of a longer comment it shows the beginning and the end,
// provided enough words lie between.
std::wstring Comment::getShortInfo() const
{
    const std::shared_ptr<Document>& document = getDocument();
    if (!document || document == DocumentRegistry::getNullDocument() ||
        document->getContentLength() <= 0) {
        return {};
    }
    std::wstring result = L"- " + languageText("QUOTE_OPENSIGN");
    if (getLength() <= SHORT_INFO_LIMIT) {
        result += document->getPlainContent(getRange());
    } else {
        std::vector<Range> words;
        int end = document->getWordRange(getStart()).getEnd();
        while (end < getEnd()) {
            // `end` is exclusive, so `end - 1` is a position inside the word just passed. The word
            // that reaches the comment's end stops the loop and is not collected.
            words.push_back(document->getWordRange(end - 1));
            const int next = document->getNextWordEnd(end);
            // Without progress the loop would never end.
            if (next <= end) {
                break;
            }
            end = next;
        }
        // Seven is the smallest count at which something is left out: the head ends with
        // `words[2]`, the tail starts with `words[4]`, and `words[3]` disappears. With six, the
        // two parts would be neighbouring words.
        if (words.size() >= 7) {
            const Range& third = words[2];
            const Range& thirdLast = words[words.size() - 3];
            Range head;
            // The outer limits are the comment's own, so a comment that starts or ends inside a
            // word shows no characters beyond its range.
            head.setLimits(getStart(), third.getEnd());
            Range tail;
            tail.setLimits(thirdLast.getStart(), getEnd());
            result += document->getPlainContent(head) + L" ... " + document->getPlainContent(tail);
        } else {
            result += document->getPlainContent(getRange());
        }
    }
    return result + languageText("QUOTE_CLOSESIGN") + L" -";
}
