/*
 * Implements the information that ranges of a document carry: a base bound to a project, an anchor
 * that links a source range to a destination range, and a record naming a person. Each class pairs
 * a copy constructor with clone(), whose raw pointer the caller must take over. An anchor holds
 * its ranges weakly, so it locks them at each use and copes with their absence. Changing a
 * record's person also advances a process-wide counter.
 */
#include "data/MetaInfo.h"

#include "data/Document.h"
#include "data/MetaInfoRange.h"
#include "data/Person.h"

#include <atomic>

MetaInfo::MetaInfo(const std::shared_ptr<Project>& project) : m_project(project)
{
    setTag(MetaInfoType::META_INFO, metaInfoTagSet(MetaInfoType::META_INFO));
}

// LifeCycle is built afresh, so a copy carries the moment of copying as both of its times, while
// tag and project come from the source.
MetaInfo::MetaInfo(const MetaInfo& other)
    : TypedObjectBase(other), TypedObject<MetaInfoType>(other), LifeCycle(),
      m_project(other.m_project)
{
}

MetaInfo::~MetaInfo() = default;

MetaInfo* MetaInfo::clone() const
{
    return new MetaInfo(*this);
}

// Compares the project alone. AnchorMetaInfo and PersonMetaInfo test their own fields and leave
// the project out.
bool MetaInfo::equals(const MetaInfo& other) const
{
    return m_project == other.m_project;
}

// Captures the citation as it reads now, for use when the destination range is no longer
// available. A null document gives an empty text.
AnchorMetaInfo::AnchorMetaInfo(const std::shared_ptr<Document>& document, Range range,
                               const std::shared_ptr<Project>& project)
    : AnchorMetaInfo(document ? document->getReferenceString(range) : std::wstring(), project)
{
}

AnchorMetaInfo::AnchorMetaInfo(const std::wstring& initialRefString,
                               const std::shared_ptr<Project>& project)
    : MetaInfo(project), m_initialRefString(initialRefString)
{
    setTag(MetaInfoType::ANCHOR_META_INFO, metaInfoTagSet(MetaInfoType::ANCHOR_META_INFO));
}

// The typed bases are named again because the most derived class initialises virtual bases; left
// out, they would be default-built and the copy would lose its tag. The copy points to the same
// two ranges as the source.
AnchorMetaInfo::AnchorMetaInfo(const AnchorMetaInfo& other)
    : TypedObjectBase(other), TypedObject<MetaInfoType>(other), MetaInfo(other),
      m_initialRefString(other.m_initialRefString), m_src(other.m_src), m_dst(other.m_dst)
{
}

AnchorMetaInfo* AnchorMetaInfo::clone() const
{
    return new AnchorMetaInfo(*this);
}

namespace {

bool isRangeOfType(const std::shared_ptr<MetaInfoRange>& range,
                   const std::shared_ptr<Document>& document, Range wanted)
{
    // An expired range arrives here as null and matches nothing.
    return range && range->getDocument() == document && range->getRange() == wanted;
}

// Two missing ranges count as the same, a missing and a present one do not. Distinct range objects
// match when document, bounds and meta-information all agree.
bool sameRangeReference(const std::shared_ptr<MetaInfoRange>& a,
                        const std::shared_ptr<MetaInfoRange>& b)
{
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    return a->getDocument() == b->getDocument() && a->getRange() == b->getRange() &&
           a->getMetaInfo() == b->getMetaInfo();
}

}  // namespace

bool AnchorMetaInfo::isFromSrc(const std::shared_ptr<Document>& document, Range range) const
{
    return isRangeOfType(m_src.lock(), document, range);
}

bool AnchorMetaInfo::isFromDst(const std::shared_ptr<Document>& document, Range range) const
{
    return isRangeOfType(m_dst.lock(), document, range);
}

std::wstring AnchorMetaInfo::getReferenceString() const
{
    // A living destination is cited anew, so the text follows its current bounds; the stored text
    // serves once the range or its document is gone.
    if (const auto destination = m_dst.lock(); destination && destination->getDocument()) {
        return destination->getDocument()->getReferenceString(destination->getRange());
    }
    return m_initialRefString;
}

bool AnchorMetaInfo::equals(const MetaInfo& other) const
{
    // Another kind of record gives null here and so compares unequal.
    const auto* anchor = dynamic_cast<const AnchorMetaInfo*>(&other);
    return anchor != nullptr && anchor->m_initialRefString == m_initialRefString &&
           sameRangeReference(m_src.lock(), anchor->m_src.lock()) &&
           sameRangeReference(m_dst.lock(), anchor->m_dst.lock());
}

// A null person is allowed and leaves the record without a project.
PersonMetaInfo::PersonMetaInfo(const std::shared_ptr<Person>& person)
    : MetaInfo(person ? person->getProject() : nullptr), m_person(person)
{
    setTag(MetaInfoType::PERSON_META_INFO, metaInfoTagSet(MetaInfoType::PERSON_META_INFO));
}

PersonMetaInfo::PersonMetaInfo(const PersonMetaInfo& other)
    : TypedObjectBase(other), TypedObject<MetaInfoType>(other), MetaInfo(other),
      m_person(other.m_person)
{
}

PersonMetaInfo* PersonMetaInfo::clone() const
{
    return new PersonMetaInfo(*this);
}

namespace {

// One counter serves all records; being atomic, it loses no increment when several threads change
// persons.
std::atomic<std::uint64_t>& personChanges()
{
    static std::atomic<std::uint64_t> changes{0};
    return changes;
}

}  // namespace

void PersonMetaInfo::setPerson(const std::shared_ptr<Person>& person)
{
    m_person = person;
    // Counts calls, not real changes: setting the same person again advances it too, while
    // constructing or copying a record does not.
    ++personChanges();
}

// Useful only against an earlier reading: a difference says that some record was given a person
// since, not which one.
std::uint64_t PersonMetaInfo::getPersonChangeCount()
{
    return personChanges().load();
}

bool PersonMetaInfo::equals(const MetaInfo& other) const
{
    const auto* person = dynamic_cast<const PersonMetaInfo*>(&other);
    // A record without a person equals nothing, not even itself.
    return person != nullptr && m_person && person->m_person == m_person;
}
