#pragma once

#include "data/LifeCycle.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <chrono>
#include <iosfwd>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class AIComment;
class AIDialog;
class Code;
class Coding;
class Comment;
class Document;
class Group;
class Memo;
class Memoable;
class MetaInfo;
class MetaInfoRange;
class Person;
class Project;
class Range;
class Text;

/// Turns one project into the XML tree of a project file in the current format (V3), built in
/// memory with tinyxml2. One builder serves one write: construct it for the project, call
/// `addProjectElements` once, take the tree with `getDocument` once, print it with
/// `printDocument` and write it through the safe write; `writeProjectFile` does all of that.
///
/// Nothing in the project stops the write: items that cannot be written consistently are left
/// out (persons without a written document are logged as warnings). Every text taken from the
/// model goes through `XmlUtils::toXmlSafeText`, so the file never holds a character that XML
/// cannot carry.
///
/// Threads: runs on the save or autosave thread over a snapshot that nobody else changes while
/// it is written; takes no locks and touches no window.
class Q7ProjectXmlBuilder {
public:
    /// The namespace of the format; the same as `Q7SchemaResolver::Q7PROJECT_V3_NAMESPACE`
    /// (this library does not link the reader's).
    static constexpr const char* V3_NAMESPACE = "http://q7.example/2026/q7projectV3";
    /// The grammar file named in the schema location hint.
    static constexpr const char* V3_SCHEMA_FILE = "q7project-V3-project.xsd";
    /// The major number of this version is written as "version".
    static constexpr const char* PROGRAM_VERSION = "2026.2.0";
    /// The format version written as "projectVersion".
    static constexpr int PROJECT_VERSION = 3;
    /// Media times from this many milliseconds on (100 hours) do not fit the two hour digits of
    /// the grammar; they are written as the largest time that does (99:59:59,999).
    static constexpr long MAX_MEDIA_MILLIS = 100L * 3600 * 1000 - 1;

    /// Builds the declaration, the root with its namespace attributes, "version",
    /// "projectVersion" and the empty containers.
    explicit Q7ProjectXmlBuilder(std::shared_ptr<Project> project);
    Q7ProjectXmlBuilder(const Q7ProjectXmlBuilder&) = delete;
    Q7ProjectXmlBuilder& operator=(const Q7ProjectXmlBuilder&) = delete;
    /// Frees the tables and the document with its whole tree.
    ~Q7ProjectXmlBuilder();

    /// Writes every part of the project into the tree. Call once.
    void addProjectElements();
    /// Drops an empty "q7:resources" and hands out the document (owned by the builder). Call
    /// once, after `addProjectElements`.
    tinyxml2::XMLDocument& getDocument();

    /// The document printed with line breaks and four spaces of indentation per level. Line
    /// feeds, carriage returns and tabs inside attribute values, and carriage returns inside
    /// text, are written as character references so that a parser gives them back unchanged.
    static std::string printDocument(const tinyxml2::XMLDocument& document);
    /// The same text put into `out` in blocks of a fixed size while the tree is printed, so the
    /// whole text is never held in memory. A failed write shows only in the stream's state.
    static void printDocument(const tinyxml2::XMLDocument& document, std::ostream& out);
    /// Builds, prints and safely writes the project file (CR LF line ends). True when the file
    /// was written completely and moved into place; on false the target is unchanged.
    static bool writeProjectFile(const std::shared_ptr<Project>& project,
                                 const boost::filesystem::path& path);

    /// "HH:MM:SS,mmm" of a media time: hours as they are up to 99, a negative time as
    /// "00:00:00,000", a time of 100 hours or more as "99:59:59,999".
    static std::string mediaTimeText(long milliseconds);

private:
    using Element = tinyxml2::XMLElement;

    void addCodes();
    std::string addCode(const std::shared_ptr<Code>& code, bool withChildren);
    void addCodeComments();
    void addAllMemosComment();
    void addTexts();
    bool addText(const std::shared_ptr<Text>& text);
    Element* createTextElement(const std::shared_ptr<Text>& text);
    std::string addRess(const std::wstring& path);
    void addLifeCycle(Element* element, const LifeCycle& lifeCycle);
    std::vector<Element*> createDocElements(const std::shared_ptr<Document>& document);
    void addDocElements(Element* element, const std::shared_ptr<Document>& document);
    Element* createContentElement(const Document& document);
    Element* createStylingsElement(const Document& document);
    Element* createMetaInfoRangesElement(const std::shared_ptr<Document>& document);
    Element* createCodingsElement(const std::shared_ptr<Document>& document);
    Element* createMetaInfoRangeElement(const std::shared_ptr<MetaInfoRange>& range);
    std::string getMetaInfoRangeId(const std::shared_ptr<MetaInfoRange>& range);
    std::optional<std::string> addMetaInfo(const std::shared_ptr<MetaInfo>& metaInfo);
    /// A coding of `code` over `range`, registered or a snapshot's record; null for the codes that
    /// no file holds codings of.
    Element* createCodingElement(const std::shared_ptr<Code>& code, const Range& range,
                                 const LifeCycle& times);
    void addRangeInfos(Element* element, const Range& range);
    Element* createTimestampsElement(const std::shared_ptr<Text>& text);
    Element* createCommentsElement(const std::shared_ptr<Document>& document);
    /// A comment, registered or a snapshot's record; `memos` is null for one without memos.
    Element* createCommentElement(bool fromAssistant, const Range& range, const LifeCycle& times,
                                  const std::shared_ptr<Memoable>& memos);
    Element* createMemosElement(const std::shared_ptr<Memoable>& memoable);
    Element* createRequiredMemosElement(const std::shared_ptr<Memoable>& memoable);
    Element* createMemoElement(const std::shared_ptr<Memo>& memo);
    void addDialogs();
    void addGroups();
    void addGroup(const std::shared_ptr<Group>& group);
    Element* createGroupElement(const std::shared_ptr<Group>& group);
    void addGroupElements(Element* element, const std::shared_ptr<Group>& group);
    void addPersons();
    std::optional<std::string> addPerson(const std::shared_ptr<Person>& person);

    void finishAnchors();
    /// `LifeCycle::formatUtc` of the time, remembered per second.
    const std::string& timeText(LifeCycle::Time time);
    Element* newElement(const char* name);
    /// The element, or null (and the element deleted) when it has no children: containers
    /// without items are left out of the file.
    Element* keepIfFilled(Element* element);
    bool isWritableRange(const std::shared_ptr<MetaInfoRange>& range) const;

    std::unique_ptr<tinyxml2::XMLDocument> m_document;
    Element* m_root = nullptr;
    Element* m_resources = nullptr;
    Element* m_persons = nullptr;
    Element* m_metaInfos = nullptr;
    Element* m_texts = nullptr;
    Element* m_dialogs = nullptr;
    Element* m_codes = nullptr;
    Element* m_groups = nullptr;
    std::shared_ptr<Project> m_project;
    int m_promptCounter = 0;

    // The id tables, keyed by the identity of the item (its resource path for resources).
    std::map<std::wstring, std::string> m_resourceIds;
    std::unordered_map<const Text*, std::string> m_textIds;
    std::unordered_map<const Document*, std::string> m_documentIds;
    std::unordered_map<const Code*, std::string> m_codeIds;
    std::unordered_map<const Person*, std::string> m_personIds;
    std::unordered_map<const Person*, Element*> m_personElements;
    std::unordered_map<const AIDialog*, std::string> m_dialogIds;
    std::unordered_map<const MetaInfo*, std::string> m_metaInfoIds;
    std::unordered_map<const MetaInfoRange*, std::string> m_metaInfoRangeIds;
    std::unordered_set<const Group*> m_writtenGroups;
    std::vector<std::pair<std::shared_ptr<Code>, Element*>> m_codeElements;
    // Anchors may name ranges before they are written; `finishAnchors` drops what stayed
    // unwritten.
    struct WrittenAnchor {
        Element* element;
        std::string id;
        std::string source;
        std::string destination;
    };
    std::vector<WrittenAnchor> m_anchors;
    struct TimeText {
        std::chrono::sys_seconds second;
        std::string text;
        bool valid = false;
    };
    std::array<TimeText, 2> m_timeTexts;
    // Reused for the UTF-8 form of each paragraph.
    std::string m_textBuffer;
    std::unordered_set<std::string> m_writtenRangeIds;
    std::unordered_map<std::string, std::vector<Element*>> m_rangeElementsByMetaInfo;
};
