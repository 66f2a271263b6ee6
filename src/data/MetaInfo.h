#pragma once

#include "data/LifeCycle.h"
#include "utils/Range.h"
#include "utils/TypedObject.h"

#include <cstdint>
#include <memory>
#include <string>

class Document;
class MetaInfoRange;
class Person;
class Project;

/// The type tags of meta information (see TypedObject.h).
enum class MetaInfoType : std::uint64_t {
    META_INFO = 2,
    AI_META_INFO = 4,
    AI_STATUS_META_INFO = 8,
    ANCHOR_META_INFO = 16,
    PERSON_META_INFO = 32,
};

constexpr std::uint64_t metaInfoTagSet(MetaInfoType type)
{
    return static_cast<std::uint64_t>(type) | (type == MetaInfoType::META_INFO ? 1 : 3);
}

/// Knowledge about stretches of text that is neither a code nor a comment (a speaker, an AI
/// source, an anchor), laid over text by `MetaInfoRange`s. Belongs to a project and lives in the
/// `MetaInfoRegistry`. Two touching ranges whose items are `equals` merge.
class MetaInfo : public virtual TypedObject<MetaInfoType>, public LifeCycle {
public:
    explicit MetaInfo(const std::shared_ptr<Project>& project);
    /// Same project, fresh life-cycle times.
    MetaInfo(const MetaInfo& other);
    ~MetaInfo() override;

    virtual MetaInfo* clone() const;
    virtual const std::shared_ptr<Project>& getProject() const { return m_project; }
    /// Does not refresh the modification time.
    virtual void setProject(const std::shared_ptr<Project>& project) { m_project = project; }
    /// The same project pointer.
    virtual bool equals(const MetaInfo& other) const;

private:
    std::shared_ptr<Project> m_project;
};

/// Ties a range of one document to a range of another through two meta-information ranges that
/// carry the anchor; held weakly, so a removed range reads as absent.
class AnchorMetaInfo : public MetaInfo {
public:
    /// The reference string is the document's citation of the range.
    AnchorMetaInfo(const std::shared_ptr<Document>& document, Range range,
                   const std::shared_ptr<Project>& project);
    AnchorMetaInfo(const std::wstring& initialRefString, const std::shared_ptr<Project>& project);
    AnchorMetaInfo(const AnchorMetaInfo& other);

    AnchorMetaInfo* clone() const override;

    void setSrcMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range) { m_src = range; }
    void setDstMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range) { m_dst = range; }
    std::shared_ptr<MetaInfoRange> getSrcMetaInfoRange() const { return m_src.lock(); }
    std::shared_ptr<MetaInfoRange> getDstMetaInfoRange() const { return m_dst.lock(); }
    void setInitialRefString(const std::wstring& text) { m_initialRefString = text; }
    const std::wstring& getInitialRefString() const { return m_initialRefString; }

    /// Whether the source range exists in that document with exactly that range.
    bool isFromSrc(const std::shared_ptr<Document>& document, Range range) const;
    bool isFromDst(const std::shared_ptr<Document>& document, Range range) const;
    /// The destination's current citation when it exists, else the initial reference string.
    std::wstring getReferenceString() const;

    /// Equal reference strings and equal source and destination ranges.
    bool equals(const MetaInfo& other) const override;

private:
    std::wstring m_initialRefString;
    std::weak_ptr<MetaInfoRange> m_src;
    std::weak_ptr<MetaInfoRange> m_dst;
};

/// The speaker of the ranges that carry it.
class PersonMetaInfo : public MetaInfo {
public:
    /// In the person's project.
    explicit PersonMetaInfo(const std::shared_ptr<Person>& person);
    PersonMetaInfo(const PersonMetaInfo& other);

    PersonMetaInfo* clone() const override;
    const std::shared_ptr<Person>& getPerson() const { return m_person; }
    /// Names another person; no notification (a project merge hands copied items over).
    void setPerson(const std::shared_ptr<Person>& person);
    /// A number that changes with every `setPerson` of any item, so that an index of the items
    /// by their person can tell that it is out of date. Any thread.
    static std::uint64_t getPersonChangeCount();

    /// True only for an item of the very same person: two persons who share a name are two
    /// speakers.
    bool equals(const MetaInfo& other) const override;

private:
    std::shared_ptr<Person> m_person;
};
