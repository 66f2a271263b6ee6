/*
 * Ties a range to a shared document and answers questions about its text, order and neighbours.
 * The range setters build a new range and hand it to changeRange, which stores it and then tells
 * the listener; after that they call updateModified. Assignment and moveFollowingEdit also go
 * through changeRange but leave out that last step. Trimming and extending look at single
 * positions of the document and end in setRange, so they notify and stamp only when they found
 * something to change.
 */
#include "data/Passage.h"

#include "data/Document.h"
#include "data/LanguageText.h"
#include "utils/HashCode.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

bool defaultAppendPolicy(const Passage& passage, const Range& inserted)
{
    // A passage at 10 with length 5 grows for text inserted at 11 to 14, not at 10 or 15.
    return passage.getStart() < inserted.getStart() && inserted.getStart() < passage.getEnd();
}

bool defaultMergePolicy(const Passage&, const Passage&, const Range&)
{
    return true;
}

bool isBlockSeparator(wchar_t c)
{
    return c == 10 || c == 13 || c == 8233;
}

}  // namespace

Passage::Passage(std::shared_ptr<Document> document, const Range& range)
    : m_document(std::move(document)), m_range(range), m_appendPolicy(defaultAppendPolicy),
      m_mergePolicy(defaultMergePolicy)
{
    setTag(PassageType::PASSAGE, passageTagSet(PassageType::PASSAGE));
}

Passage::Passage(std::shared_ptr<Document> document, const Range& range, const LifeCycle& times)
    : LifeCycle(times), m_document(std::move(document)), m_range(range),
      m_appendPolicy(defaultAppendPolicy), m_mergePolicy(defaultMergePolicy)
{
    setTag(PassageType::PASSAGE, passageTagSet(PassageType::PASSAGE));
}

// A hand-written copy constructor default-constructs every base it does not name, so type tags and
// times would be lost without these initialisers. The listener starts null because the copy has no
// entry in the index.
Passage::Passage(const Passage& other)
    : TypedObjectBase(other), TypedObject<PassageType>(other), LifeCycle(other),
      m_document(other.m_document), m_range(other.m_range), m_appendPolicy(other.m_appendPolicy),
      m_mergePolicy(other.m_mergePolicy)
{
}

Passage& Passage::operator=(const Passage& other)
{
    if (this != &other) {
        TypedObjectBase::operator=(other);
        TypedObject<PassageType>::operator=(other);
        LifeCycle::operator=(other);
        m_document = other.m_document;
        m_appendPolicy = other.m_appendPolicy;
        m_mergePolicy = other.m_mergePolicy;
        // Comes last so that a listener sees the new document and policies. The target keeps its
        // own listener, so a stored passage reports the range it was assigned.
        changeRange(other.m_range);
    }
    return *this;
}

Passage::~Passage() = default;

void Passage::changeRange(const Range& range)
{
    // The listener needs the old range because the index finds an entry by its old start and
    // length. The new range is stored before the call, so the listener can read it from the
    // passage.
    const Range before = m_range;
    m_range = range;
    if (m_rangeListener != nullptr && !(before == range)) {
        m_rangeListener->passageRangeChanged(*this, before);
    }
}

void Passage::setDocument(const std::shared_ptr<Document>& document)
{
    m_document = document;
    updateModified();
}

void Passage::setRange(const Range& range)
{
    changeRange(range);
    updateModified();
}

void Passage::setStart(int start)
{
    Range range = m_range;
    range.setStart(start);
    changeRange(range);
    updateModified();
}

void Passage::setLength(int length)
{
    Range range = m_range;
    range.setLength(length);
    changeRange(range);
    updateModified();
}

void Passage::move(int distance)
{
    moveFollowingEdit(distance);
    updateModified();
}

void Passage::moveFollowingEdit(int distance)
{
    Range range = m_range;
    range.setStart(range.getStart() + distance);
    changeRange(range);
}

std::wstring Passage::getPassageContent() const
{
    return m_document ? m_document->getSubcontent(m_range) : std::wstring();
}

bool Passage::intersects(const Range& range) const
{
    return m_range.intersects(range);
}

bool Passage::inRange(int position) const
{
    return getStart() <= position && position < getEnd();
}

bool Passage::isInvisible() const
{
    return !m_document || m_document->isInvisibleRange(m_range);
}

bool Passage::isInSameDocument(const Passage* other) const
{
    return other != nullptr && m_document == other->m_document;
}

bool Passage::appendPolicyMet(const Range& range) const
{
    // Calling a null function pointer is undefined behaviour; this check turns it into an
    // exception. mergePolicyMet does the same.
    if (m_appendPolicy == nullptr) {
        throw std::bad_function_call();
    }
    return m_appendPolicy(*this, range);
}

void Passage::setAppendPolicy(AppendPolicy policy)
{
    m_appendPolicy = policy;
}

bool Passage::mergePolicyMet(const Passage& other, const Range& range) const
{
    if (m_mergePolicy == nullptr) {
        throw std::bad_function_call();
    }
    return m_mergePolicy(*this, other, range);
}

void Passage::setMergePolicy(MergePolicy policy)
{
    m_mergePolicy = policy;
}

bool Passage::mergeable(const std::shared_ptr<Passage>& other)
{
    // Forwards to the virtual raw-pointer overload, so an override of that one takes effect here
    // too.
    return mergeable(other.get());
}

bool Passage::mergeable(Passage* other)
{
    return other != nullptr && mergeable(other, other->getRange());
}

bool Passage::mergeable(Passage* other, const Range& range) const
{
    // Two passages without a document count as being in the same one here, unlike in
    // onlyBlockSeparatorsBetweenPassages.
    return other != nullptr && m_document == other->m_document &&
           getTagValue() == other->getTagValue() && m_range.mergeable(range);
}

bool Passage::isDirectNeighbour(Passage* other)
{
    if (other == this) {
        return true;
    }
    // The second test ignores the type tag, so passages of different types can be neighbours.
    return mergeable(other) || onlyBlockSeparatorsBetweenPassages(this, other);
}

bool Passage::onlyBlockSeparatorsBetweenPassages(const Passage* a, const Passage* b)
{
    if (a == nullptr || b == nullptr || !a->m_document || a->m_document != b->m_document) {
        return false;
    }
    return onlyBlockSeparatorsBetweenRanges(*a->m_document, a->m_range, b->m_range);
}

bool Passage::onlyBlockSeparatorsBetweenRanges(const Document& document, const Range& a,
                                               const Range& b)
{
    const std::wstring_view content = document.getContentView();
    const int length = static_cast<int>(content.size());
    // The gap runs from the smaller end to the greater start, whichever range comes first: 0 to 5
    // and 7 to 10 leave positions 5 and 6. For overlapping ranges the start is not behind the end,
    // which counts as an empty gap.
    const int from = std::min(a.getEnd(), b.getEnd());
    int to = std::max(a.getStart(), b.getStart());
    // Must precede the clamp of the upper bound, which would otherwise make the gap look empty and
    // return true.
    if (from > length) {
        throw std::out_of_range("Passage lies beyond the end of its document");
    }
    to = std::min(to, length);
    if (to <= from) {
        return true;
    }
    return stringHasOnlyBlockSeparators(content.substr(from, to - from));
}

bool Passage::stringHasOnlyBlockSeparators(std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), isBlockSeparator);
}

// Orders by range alone. Passages with equal ranges in different documents are therefore
// equivalent in a sort, though operator== tells them apart.
bool Passage::isLessThen(Passage* other)
{
    return m_range < other->m_range;
}

bool Passage::operator<(Passage& other)
{
    return m_range < other.m_range;
}

bool Passage::compare(const std::shared_ptr<Passage>& a, const std::shared_ptr<Passage>& b)
{
    return a->m_range < b->m_range;
}

bool Passage::operator==(const Passage& other) const
{
    return m_document == other.m_document && m_range == other.m_range;
}

int Passage::hashCode() const
{
    // Combines the parts that operator== compares; a null document adds nothing.
    HashCode hash;
    if (m_document) {
        hash.add(m_document->hashCode());
    }
    hash.add(m_range.hashCode());
    return hash.getHashCode();
}

std::wstring Passage::toString() const
{
    std::wostringstream out;
    out << L"start: " << getStart() << L"  length: " << getLength() << L"  document: "
        << (m_document ? m_document->toString() : std::wstring()) << L"\t("
        << static_cast<const void*>(this) << L")";
    return out.str();
}

void Passage::trim(const std::function<bool(int)>& predicate)
{
    if (!predicate) {
        throw std::bad_function_call();
    }
    if (!m_document || isEmpty()) {
        if (m_document && getStart() < m_document->getContentLength()) {
            static_cast<void>(m_range.getLast());
        }
        return;
    }
    const int length = m_document->getContentLength();
    const int start = getStart();
    if (start >= length) {
        return;
    }
    const int last = m_range.getLast();
    int front = start;
    bool moved = false;
    // The predicate runs before the bounds are tested, so it must accept positions outside the
    // range. If all of 4 to 6 match in a longer text, front stops at 7, back stays at 6 and the
    // result is an empty range at 7. At the end of the content front stops on the last character
    // and the loop below steps back past it.
    while (predicate(front) && front < length - 1 && front <= last) {
        ++front;
        moved = true;
    }
    int back = last;
    while (predicate(back) && back >= front) {
        --back;
        moved = true;
    }
    // With matches only at both ends of 4 to 8, front is 5 and back 7, giving start 5 and length
    // 3. Without a cut the modification time stays.
    if (moved) {
        setRange(Range(front, back - front + 1));
    }
}

void Passage::trim()
{
    // May be null: the overload called here returns before using the predicate when there is no
    // document.
    const Document* document = m_document.get();
    trim([document](int position) { return document->isInvisiblePosition(position); });
}

void Passage::trimParSign()
{
    const Document* document = m_document.get();
    trim([document](int position) { return document->isParSign(position); });
}

void Passage::extendEmptyPassage()
{
    if (getLength() > 0 || !m_document) {
        return;
    }
    const int length = m_document->getContentLength();
    for (int position = std::max(getStart(), 0); position < length; ++position) {
        if (!m_document->isInvisiblePosition(position)) {
            setRange(Range(position, 1));
            return;
        }
    }
    // With a negative start the loop above has already covered the whole content.
    if (getStart() < 0) {
        return;
    }
    // A start behind the content begins at the last character. If nothing visible turns up on this
    // side either, the passage stays empty and unchanged.
    for (int position = std::min(getStart(), length - 1); position >= 0; --position) {
        if (!m_document->isInvisiblePosition(position)) {
            setRange(Range(position, 1));
            return;
        }
    }
}

std::wstring Passage::paragraphReference(const std::wstring& textName) const
{
    // Needs a document. Results 2 and 4 are shown as 3 - 5; equal ones give a single number.
    const int first = m_document->getNonemptyParagraphByPosition(getStart()) + 1;
    const int last = m_document->getNonemptyParagraphByPosition(getEnd()) + 1;
    std::wstring text =
        textName + L", " + languageText("PARAGRAPH") + L" " + std::to_wstring(first);
    if (last != first) {
        text += L" - " + std::to_wstring(last);
    }
    return text;
}
