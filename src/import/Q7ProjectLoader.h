#pragma once

#include "import/ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"
#include "utils/Range.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class AIDialog;
class Code;
class Document;
class LifeCycle;
class Memo;
class Memoable;
class MetaInfo;
class Passage;
class Person;
class Text;

/// A fault of a project file that its grammar lets through (a number out of range, a version
/// that is no number): the load fails cleanly with this message.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A code tree nested deeper than `Q7ProjectLoader::MAX_CODE_DEPTH` levels: the file is refused
/// with its own message.
class CodeTreeTooDeepError : public ProjectFileError {
public:
    using ProjectFileError::ProjectFileError;
};

/// One code element of the flat code list of a project file, kept while the code tree is
/// rebuilt: the code, its id, its place among its siblings and the id of its parent (empty for
/// a top-level code).
class CodeElement {
public:
    CodeElement(std::shared_ptr<Code> code, std::string id, int pos, std::string parentId);

    /// By parent id (shorter first, then byte by byte), then by position.
    static bool parentPosCompare(const CodeElement& a, const CodeElement& b);
    /// The same order on the parent id alone.
    static bool parentStrCompare(const CodeElement& a, const CodeElement& b);

    std::shared_ptr<Code> code;
    std::string id;
    int pos;
    std::string parentId;
};

/// Hashes UTF-16 keys, and the views that look them up without a copy.
struct Utf16KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view key) const
    {
        return std::hash<std::u16string_view>{}(key);
    }
};

/// Reads a native project file into a project: the current format (V3) and the earlier
/// generations (V1, V2, Tarvik 2, Tarvik 3). One reading path serves them all: what a generation
/// does differently is recognised by the elements present (memo lists or single memos, comments
/// that hold their own document, persons inside texts, missing containers), never by the
/// namespace; `getGeneration` only reports which one was read. Elements are known by namespace
/// and local name, whatever prefix the file binds the namespace to (or none).
///
/// One reader serves one file: construct it, call `loadProject` once, destroy it. The base puts
/// the project into `LOADING`; the caller decides its next state. While `loadProject` runs the
/// main window's busy lock is held (`ProjectLoadHooks`), documents notify nothing and items are
/// inserted without notification (AI dialogs and AI meta information excepted).
///
/// Failure: a file that cannot be read, parsed or validated gives false with nothing added; a
/// file whose content cannot be taken over (a number out of range, a version that is no number)
/// gives false too, and everything read from it so far is removed from the project again. No
/// exception leaves `loadProject`. `getResult()` names the reason: "LOAD_ERROR_NOT_FOUND",
/// "LOAD_ERROR_NOT_READABLE", "LOAD_ERROR_TOO_LARGE", "LOAD_ERROR_REFUSED" (a document type
/// declaration), "LOAD_ERROR_NOT_PROJECT" (no XML, or the root is in no native namespace),
/// "LOAD_ERROR_NEWER_VERSION" (a native namespace of a generation this reader does not know),
/// "LOAD_ERROR_ENCODING_CONFLICT" (a byte-order mark before a declared encoding of another kind),
/// "LOAD_ERROR_UNKNOWN_CODE" (a coding of a code the file does not define: its place, document
/// and the id), "LOAD_ERROR_DAMAGED" (line, column and the parser's message),
/// "LOAD_ERROR_CODES_TOO_DEEP" (codes nested deeper than `MAX_CODE_DEPTH` through their parents)
/// or "LOAD_ERROR_CONTENT". A code whose parent is itself or lies below it goes to the top level
/// and is named in the warnings.
///
/// A transcript's speaker ranges that another writer put off their marks (by a constant offset,
/// a start moved, or positions counted in other units) are fitted to their marks
/// (`fitSpeakerRangesToMarks`); a speaker mark that then has no range is removed, and a range
/// over a turn that has one already is left out: the warnings say how many of each from which
/// text, and the result `changesTheFile`.
///
/// Every position and length read from the file is checked against its document before it is
/// used: a styling, meta-information range or coding that starts outside the content (a coding
/// also at its end) is left out, one that reaches past its end is shortened; a comment that
/// ends more than one position past the content and a timestamp outside it are left out. A
/// successful result counts them in its warnings. Main thread only.
class Q7ProjectLoader : public ProjectLoader {
public:
    /// The generations of the format, by the namespace of their root element.
    enum class Generation { UNKNOWN, TARVIK2, TARVIK3, V1, V2, V3 };

    /// Reads into a new project of its own (`ProjectRegistry::create`); used by merging.
    Q7ProjectLoader();
    /// Reads into the given project, which is expected to be new and empty.
    explicit Q7ProjectLoader(std::shared_ptr<Project> project);
    ~Q7ProjectLoader() override;

    bool loadProject(const boost::filesystem::path& path) override;
    /// The file checks and the parse of `loadProject` alone (not found, not readable, too
    /// large, refused, no project, newer version, damaged): the project is not touched. False
    /// with `getResult()` naming the reason. A `loadProject` of the same path that follows
    /// takes the parsed file over instead of reading it again, so a caller can check a file
    /// before it empties the project that is to receive it.
    bool readFile(const boost::filesystem::path& path);

    /// From this size on, the file's grammar keys are checked beside the parse
    /// (`XmlLoader::setKeyCheckAsideFrom`); below it the second scan would save less than its
    /// thread and grammar cost.
    static constexpr std::size_t KEY_CHECK_ASIDE_BYTES = std::size_t{1} << 20;
    /// Changes that size for the parses of this reader.
    void setKeyCheckAsideFrom(std::size_t bytes) { m_xml.setKeyCheckAsideFrom(bytes); }
    /// Whether the checks of a large file that run beside its parse (its keys, references and
    /// patterns) may go on after `readFile` and end in `loadProject`, while the project is
    /// filled: the text is then on screen sooner. A file that fails them then fails
    /// `loadProject` instead of `readFile`, with the same result, after the project was
    /// emptied; for a caller whose project holds nothing. Off by default.
    void setChecksWhileFilling(bool overlap) { m_checksWhileFilling = overlap; }
    void loadCodes() override;
    void loadTexts() override;
    void loadGroups() override;
    void loadAllMemosMemo() override;

    /// Empties the tables of resources, codes, texts and AI dialogs, the code records and the
    /// deferred parts; the tables of persons and meta information stay until destruction.
    void clear();

    /// The generation of the file read (after a successful parse); `UNKNOWN` before.
    Generation getGeneration() const { return m_generation; }
    /// The generation whose namespace path ends the URI; `UNKNOWN` for any other.
    static Generation generationOf(std::string_view namespaceUri);

    /// A relative path whose file exists beside the project file, joined to the project
    /// directory; any other path unchanged.
    std::wstring normalizePath(const std::wstring& text) const;
    /// The media path of the resource; empty (and remembered as such) for an unknown id.
    std::wstring getResource(const std::string& id);

protected:
    virtual bool importProjectXml(const boost::filesystem::path& path);
    virtual void loadMetaInfos();
    virtual void loadDialogs();
    virtual void loadProjectInfos();
    virtual void loadResources();
    virtual void preloadPersons();
    virtual void finalizePersons();
    virtual void fixProjectPassages();

    // Documents.
    void importDocument(const std::shared_ptr<Document>& document, XmlTreeElement* element,
                        bool withCodings);
    /// The paragraphs of a "content" element joined by paragraph signs, and their starts.
    struct ImportedContent {
        std::wstring text;
        std::vector<int> starts;
    };
    ImportedContent importContent(XmlTreeElement* element);
    void importStylings(const std::shared_ptr<Document>& document, XmlTreeElement* element);
    void importMetaInfoRanges(const std::shared_ptr<Document>& document, XmlTreeElement* element);
    void importCodings(const std::shared_ptr<Document>& document, XmlTreeElement* element);
    void importTimestamps(const std::shared_ptr<Document>& document, XmlTreeElement* element);
    void importComments(const std::shared_ptr<Document>& document, XmlTreeElement* element);
    void importMemo(XmlTreeElement* element, const std::shared_ptr<Memoable>& owner, bool asImpulse,
                    std::shared_ptr<Memo> target);
    void importMemos(XmlTreeElement* memosElement, const std::shared_ptr<Memoable>& owner);
    /// The owner's "memos" list, else its single "memo" (earlier generations).
    void importOwnedMemos(XmlTreeElement* ownerElement, const std::shared_ptr<Memoable>& owner);
    void ensureObjectComment(const std::shared_ptr<Memoable>& owner);
    void importLifeCycle(XmlTreeElement* element, LifeCycle& lifeCycle);
    Range importRange(XmlTreeElement* element);

    // Texts.
    std::shared_ptr<Text> loadText(const std::shared_ptr<Text>& text, XmlTreeElement* element);
    void importPersons(const std::shared_ptr<Text>& text, XmlTreeElement* personsElement);
    void assignLabelledSpeakers(const std::shared_ptr<Text>& text);
    void migratePersonChars(const std::shared_ptr<Text>& text);
    /// What fitting a transcript's speaker ranges to its marks did besides moving them.
    struct SpeakerFit {
        /// The turns cut from a range over one speaker's consecutive turns, each with the
        /// index of the range it was cut from, in the order of those indices.
        std::vector<std::pair<std::size_t, Range>> turns;
        /// The indices of the ranges left out because their turn has another range, in order.
        std::vector<std::size_t> leftOut;
    };
    /// Fits the speaker ranges read for a transcript to its speaker marks (`content`), before
    /// they are checked against it. Ranges written in UTF-8 bytes, UTF-16 units or with CR LF
    /// line ends are brought to characters first, when that puts more of them on marks. As many
    /// ranges as marks, whose offset from their marks changes by two characters at most from
    /// one turn to the next, pair up in text order (a constant offset, a start moved with its
    /// end kept). Else a range that starts at a mark is that mark's, the first of those that
    /// start there; else one a character off a free mark takes it (a writer that counted from
    /// one, or from the paragraph sign); else a range belongs to the turn it lies over most.
    /// A range moves onto its mark, and a range at a mark ends where the next mark with a
    /// range begins. A mark that then still lies inside a range at a mark, with the range
    /// reaching past it (or to the text's end), is another turn of that range's speaker (a
    /// writer that joined one speaker's turns): the range ends at the mark and the turn gets a
    /// range of its own. Each mark ends with one range at most. The ranges change in place.
    static SpeakerFit fitSpeakerRangesToMarks(const std::wstring& content,
                                              const std::vector<Range*>& ranges);
    /// Removes, in one pass, the speaker marks that have no speaker range: no range starts at
    /// the mark and it lies inside a range that starts at another mark, or no range covers it.
    /// Such a mark would show a speaker the text does not have, or a bare private-use
    /// character. The warnings name how many went from the text `title`; the load then counts
    /// as a change of the file (`LoadResult::changesTheFile`). Returns how many went.
    int removePersonCharsWithoutRange(const std::shared_ptr<Text>& text, const std::wstring& title);

    // Codes.
    void buildCodeTree();

    /// Whether the element is `localName` in the namespace of the file's root element, whatever
    /// prefix the file binds it to.
    bool isProjectElement(const XmlTreeElement* element, std::u16string_view localName) const;

private:
    static LoadResult probe(const boost::filesystem::path& path);
    LoadResult importFailure(const boost::filesystem::path& path) const;
    /// Whether the grammar refused the file for a key reference that finds no key.
    static bool failedOnAKeyReference(const XmlImportFailure& failure);
    /// The error that names the first coding in the file whose code the file does not define,
    /// with its place and document, read again without the grammar; nothing when every coding's
    /// code is there.
    static std::optional<LoadResult> unknownCodeOfACoding(const boost::filesystem::path& path);
    /// Turns the counts of dropped and shortened ranges and of dropped timestamps into warnings.
    void reportRangeFixes();
    /// A coding's or comment's range as read, made usable: an empty one becomes the nearest
    /// visible character; one of an earlier generation is trimmed of white space first.
    void fitWrittenPassage(Passage& passage) const;
    /// Whether a range read from the file is kept in a content of `contentLength` (see
    /// `fitIntoContent`), shortened where it reaches past the end; counts what it fixes.
    bool fitRange(Range& range, int contentLength, bool emptyAtEnd);
    void discardPartialProject();
    /// A load whose file failed the checks that ran while it was read: the project emptied,
    /// the result that `readFile` would have given.
    bool failCheckedLoad(const boost::filesystem::path& path, int previousVersion);
    void loadSpecialCodeMemos(const char16_t* container, const std::shared_ptr<Code>& code);

    Q7SchemaResolver m_resolver;
    Q7SchemaResolver m_treeResolver{Q7SchemaResolver::Facets::TREE};
    /// The parse made ahead of this reader (`ProjectFilePrefetch`) whose tree it took: its
    /// checking scan may still use its resolver. Declared before the loader, which waits for
    /// that scan when it goes.
    std::shared_ptr<void> m_prefetched;
    XmlLoader m_xml;
    /// Raised when the user ends the load: the parses of `m_xml` stop at their next element.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    bool m_checksWhileFilling = false;
    Generation m_generation = Generation::UNKNOWN;
    /// The namespace of the file's root element, which all of its elements share.
    std::u16string m_namespaceUri;
    std::string m_projectDir;
    /// The file that `readFile` parsed and no `loadProject` has taken over yet; empty when none.
    boost::filesystem::path m_parsedPath;

    std::map<std::string, std::wstring> m_resources;
    std::map<std::string, std::shared_ptr<Person>> m_persons;
    std::multimap<std::string, std::shared_ptr<Person>> m_personsByDocument;
    std::map<std::string, std::shared_ptr<MetaInfo>> m_metaInfos;
    std::map<std::string, std::pair<std::string, std::string>> m_anchorEnds;
    /// By the id as the file writes it: each coding looks its code up without a conversion.
    std::unordered_map<std::u16string, std::shared_ptr<Code>, Utf16KeyHash, std::equal_to<>>
        m_codes;
    std::map<std::string, std::shared_ptr<Text>> m_texts;
    std::map<std::string, std::shared_ptr<AIDialog>> m_dialogs;
    std::vector<CodeElement> m_codeElements;
    std::vector<std::string> m_warnings;
    /// Something of the file was changed in a way its next save writes (speaker marks removed).
    bool m_contentChanged = false;
    int m_droppedRanges = 0;
    int m_trimmedRanges = 0;
    /// Speaker ranges left out since the current text began, for its warning.
    int m_speakerRangesLeftOut = 0;
    int m_droppedTimestamps = 0;

    // Documents read before the codes (persons' memos, AI prompts) or before all meta
    // information: their codings and meta-information ranges wait here.
    bool m_deferParts = false;
    std::vector<std::pair<std::shared_ptr<Document>, XmlTreeElement*>> m_deferredCodings;
    std::vector<std::pair<std::shared_ptr<Document>, XmlTreeElement*>> m_deferredRanges;
};
