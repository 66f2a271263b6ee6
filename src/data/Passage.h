#pragma once

#include "data/LifeCycle.h"
#include "data/PassageType.h"
#include "utils/Range.h"
#include "utils/TypedObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Document;
class Passage;
class PassageIndex;

/// Told when the range of a passage changes; the passage registry uses it to keep its position
/// index of stored passages in step, whoever changes the range.
class PassageRangeListener {
public:
    virtual ~PassageRangeListener() = default;
    /// After the range of `passage` changed from `before`.
    virtual void passageRangeChanged(Passage& passage, const Range& before) = 0;
};

/// A stretch of characters of one document: the common base of codings, comments,
/// meta-information ranges, styled passages and document ranges.
///
/// Each passage carries two replaceable predicates: the append policy (does text inserted over a
/// range widen the passage?) and the merge policy (may a mergeable neighbour be joined to it?).
/// They are plain functions, not closures: a project holds passages by the hundred thousand, and
/// two pointers cost a sixth of what two `std::function`s would.
/// By default text widens a passage only when inserted strictly inside it, and every mergeable
/// neighbour may be joined. The registry asks the append policy of the stored passages that
/// touch the insertion point only.
///
/// Copying copies everything (type tags, life-cycle times, document pointer, range, policies);
/// subclasses that are data items rebuild themselves instead. Main thread only.
class Passage : public virtual TypedObject<PassageType>, public LifeCycle {
public:
    using AppendPolicy = bool (*)(const Passage&, const Range&);
    using MergePolicy = bool (*)(const Passage&, const Passage&, const Range&);

    Passage(std::shared_ptr<Document> document, const Range& range);
    /// The same with the given created and modified times instead of now.
    Passage(std::shared_ptr<Document> document, const Range& range, const LifeCycle& times);
    Passage(const Passage& other);
    Passage& operator=(const Passage& other);
    ~Passage() override;

    /// A heap copy owned by the caller.
    virtual Passage* clone() const = 0;

    const std::shared_ptr<Document>& getDocument() const { return m_document; }
    void setDocument(const std::shared_ptr<Document>& document);

    Range getRange() const { return m_range; }
    int getStart() const { return m_range.getStart(); }
    int getLength() const { return m_range.getLength(); }
    int getEnd() const { return m_range.getStart() + m_range.getLength(); }
    void setRange(const Range& range);
    /// The length stays, so the end moves.
    void setStart(int start);
    void setLength(int length);
    void move(int distance);

    /// The characters of the range.
    std::wstring getPassageContent() const;
    /// At least one position in common (touching is not intersecting).
    bool intersects(const Range& range) const;
    bool inRange(int position) const;
    bool isEmpty() const { return m_range.getLength() <= 0; }
    /// Every position of the range is outside the content or white space.
    bool isInvisible() const;
    bool isInSameDocument(const Passage* other) const;

    /// Calls the append policy; throws std::bad_function_call for a null policy.
    bool appendPolicyMet(const Range& range) const;
    void setAppendPolicy(AppendPolicy policy);
    /// Calls the merge policy; throws std::bad_function_call for a null policy.
    bool mergePolicyMet(const Passage& other, const Range& range) const;
    void setMergePolicy(MergePolicy policy);

    /// Same document, same passage type and ranges that overlap or touch.
    virtual bool mergeable(const std::shared_ptr<Passage>& other);
    virtual bool mergeable(Passage* other);
    /// Same document and type, and this range overlaps or touches `range` (the other passage's
    /// own range is not looked at).
    bool mergeable(Passage* other, const Range& range) const;
    /// This passage itself, a mergeable one, or one with only block separators in between.
    bool isDirectNeighbour(Passage* other);
    /// Whether the gap between the two passages (in either order) is empty or holds only LF,
    /// CR and paragraph signs. False for null passages or different documents. Throws
    /// std::out_of_range when the smaller end lies beyond the content.
    static bool onlyBlockSeparatorsBetweenPassages(const Passage* a, const Passage* b);
    /// The same for two ranges of `document`.
    static bool onlyBlockSeparatorsBetweenRanges(const Document& document, const Range& a,
                                                 const Range& b);
    static bool stringHasOnlyBlockSeparators(std::wstring_view text);

    /// Smaller start first, then shorter first.
    virtual bool isLessThen(Passage* other);
    bool operator<(Passage& other);
    static bool compare(const std::shared_ptr<Passage>& a, const std::shared_ptr<Passage>& b);
    /// Same document pointer, start and length; type and policies are not compared.
    bool operator==(const Passage& other) const;

    virtual int hashCode() const;
    virtual std::wstring toString() const;

    /// Cuts positions that satisfy the predicate from both ends.
    void trim(const std::function<bool(int)>& predicate);
    /// Cuts invisible positions (white space, outside the content) from both ends.
    void trim();
    /// Cuts paragraph signs from both ends.
    void trimParSign();
    /// An empty passage becomes the nearest visible character (rightwards first).
    void extendEmptyPassage();

    /// The listener told about range changes (the passage registry sets it while it stores the
    /// passage); null for none. Copies do not take it over.
    void setRangeListener(PassageRangeListener* listener) { m_rangeListener = listener; }

protected:
    /// Moves the range as `move` does but keeps the modification time: for ranges that only
    /// follow an edit elsewhere and are not stored, such as the blocks of a view.
    void moveFollowingEdit(int distance);

    /// "<textName>, Paragraph N" or "…, Paragraph N - M": where a passage of a text stands.
    std::wstring paragraphReference(const std::wstring& textName) const;

private:
    friend class PassageIndex;
    template <class T> friend class KindList;

    void changeRange(const Range& range);
    /// Moves the range without telling the range listener: for the position index, which moves
    /// its own entry of a stored passage together with it.
    void moveIndexed(int distance, Time modified)
    {
        m_range.setStart(m_range.getStart() + distance);
        setModified(modified);
    }
    /// Asks the processor to fetch what `moveIndexed` writes.
    void prefetchForMove() const
    {
        __builtin_prefetch(&m_range, 1);
        __builtin_prefetch(static_cast<const LifeCycle*>(this), 1);
    }

    std::shared_ptr<Document> m_document;
    Range m_range;
    AppendPolicy m_appendPolicy = nullptr;
    MergePolicy m_mergePolicy = nullptr;
    PassageRangeListener* m_rangeListener = nullptr;
    // Where the passage registry keeps it while it is stored (its list is the range listener):
    // the number of its entry and the entry's handle. Copies do not take them over.
    std::uint64_t m_storedSeq = 0;
    const void* m_storedHandle = nullptr;
};
