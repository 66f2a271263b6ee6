#pragma once

#include "import/MemoryBudget.h"
#include "import/ProjectLoader.h"
#include "utils/Range.h"
#include "utils/TextReplacementMap.h"

#include <boost/filesystem/path.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class Code;
class Document;
class Group;
class LifeCycle;
class Memo;
class Memoable;
class Q7SchemaResolver;
class RefiArchive;
class RefiArchiveError;
class Text;
class TextImporter;
class XmlLoader;

/// Reads a REFI-QDA file into a new project: a project archive (".qdpx": "project.qde" and the
/// source files under "sources/"), a project document on its own ("project.qde"), or a code
/// book (".qdc"). What a file is follows from its content, whatever its name: a zip archive is
/// a project archive; a document is a project or a code book by its root element and
/// namespace (project 1.0, code book 1.0 or 0.4). The document is validated against the
/// built-in grammar of its namespace before anything is read.
///
/// What is taken over: the code tree with colours and descriptions; from a project also the
/// text sources (through the text importer, from the rich file when there is one, else the
/// plain file, else the embedded plain text), their codings, the notes as memos of codes, texts
/// and comments, and the sets as groups. Speakers written as "name:" become speaker marks and
/// written times timestamps; positions follow both, and a selection of a label or a time alone
/// selects the mark that took its place (never the text after it). A note's plain file loses only
/// its final line end. Every item without a memo gets one (its description or an empty one).
/// Times of the file are applied last.
///
/// Positions of the file count the characters of the source's plain text. When that text is
/// at hand (the plain file or the embedded text), it is matched against the imported text, so
/// that a selection lands on the same characters whatever the text importer changed (line ends
/// such as CR LF, blank lines, a dropped last line end, paragraph numbers). A selection that
/// lies wholly outside its source, is empty or ends before it starts is left out; one that
/// reaches past either end keeps what lies inside, and the warnings count both kinds.
///
/// Elements are known by namespace and local name: the file may bind the namespace to any
/// prefix or declare it as the default namespace.
///
/// What cannot be taken over (picture, PDF, audio and video sources, variables, cases, links,
/// graphs, set members that are codes or notes, unreferenced notes, ...) and sources that
/// cannot be read are reported in `getWarnings()`.
///
/// Paths in the file are confined: "internal://" names stay inside the archive's "sources"
/// folder (for a project document read without its archive: the folder "sources" beside it;
/// what is not found there is reported once), "relative://" paths inside the folder of the loaded
/// file, and "absolute://" paths are read only when the user allows it
/// (`RefiImportHooks::allowAbsolutePaths`, default no). The archive is unpacked into a private
/// temporary folder with size limits
/// (`RefiArchive`), removed when the loader goes.
///
/// A text source larger than `TextImporter::MAX_SOURCE_BYTES` is not read (an archive leaves it
/// packed); the warnings name it with its size and the limit. All texts of the file together
/// (sources, embedded texts and notes) share one `MemoryBudget`: each is counted before it is
/// read, and one that does not fit beside those before it is left out, named in the warnings
/// with what it holds, the memory needed and the limit.
///
/// Main thread; the main window's busy lock (`ProjectLoadHooks`) is held while `loadProject`
/// runs. Inside a long work, as a project file is read, what only reads runs aside
/// (`LongWork::runAsideCurrent`, on a worker while the window paints): the archive's unpacking,
/// the parse of the document and the reading of each source's files. Only the filling of the
/// project runs here, in small steps between which the window answers (`LongWork::paceStep`). A
/// quit that stops the work while the file is read or the project filled ends the load where it
/// is (`WorkStopped`, from `loadProject`); the caller drops the project.
/// The project stays in `LOADING`; the caller activates it.
class RefiProjectLoader : public ProjectLoader {
public:
    /// The depth of nested elements this reader takes: a code tree of `MAX_CODE_DEPTH` levels,
    /// written as nested elements as the format has it, with the project, its code book and
    /// its codes around it and a code's description inside; for the rest of a file it is far
    /// more than enough.
    static constexpr int MAX_ELEMENT_DEPTH = MAX_CODE_DEPTH + 4;

    /// Creates the project (`ProjectRegistry::create`), with a command stack when it has none.
    RefiProjectLoader();
    ~RefiProjectLoader() override;

    /// True when the file was parsed and validated and read to its end. False, with the reason
    /// logged (and, for an archive that cannot be unpacked, in the warnings), for an archive
    /// that breaks the limits or is damaged, a missing "project.qde", or a document that is not
    /// valid; nothing has then been added to the project. Never throws for faults of the file.
    /// `getResult()` names the reason: "LOAD_ERROR_NOT_FOUND", "LOAD_ERROR_NOT_READABLE",
    /// "LOAD_ERROR_REFI_ARCHIVE_DAMAGED", the broken limit
    /// ("LOAD_ERROR_REFI_ARCHIVE_TOO_MANY_ENTRIES", "…_ENTRY_TOO_LARGE", "…_TOO_LARGE",
    /// "…_ENTRY_SIZE" for an entry that unpacks to more than it declares),
    /// "LOAD_ERROR_REFI_NO_PROJECT_FILE", "LOAD_ERROR_REFI_UNSUPPORTED_VERSION" (a QDA-XML
    /// namespace without a built-in grammar), "LOAD_ERROR_REFI_NOT_REFI",
    /// "LOAD_ERROR_CODES_TOO_DEEP" (codes nested deeper than `MAX_CODE_DEPTH`),
    /// "LOAD_ERROR_DAMAGED" and the other failures of `xmlFailureResult`; its warnings are
    /// `getWarnings()`.
    bool loadProject(const boost::filesystem::path& path) override;

    void loadCodes() override;
    void loadTexts() override;
    void loadGroups() override;

    /// The warnings in the order they arose (UTF-8).
    const std::vector<std::string>& getWarnings() const { return m_warnings; }

    /// The memory the file's texts may cost (`MemoryBudget::LIMIT_BYTES` unless set; tests use
    /// small ones). Before `loadProject`.
    void setMemoryBudget(std::uint64_t limitBytes) { m_budget = MemoryBudget(limitBytes); }

    /// The size limits of the archive (tests use small ones).
    void setArchiveLimits(std::uint64_t maxEntryBytes, std::uint64_t maxTotalBytes,
                          std::size_t maxEntries);

    /// The map from positions of `source` to positions of `target`, for every position
    /// 0..source.size(): characters that both hold map to each other; a run of line ends (CR,
    /// LF, U+2029) maps to one run of paragraph separators; characters that only `source` holds
    /// map to the next position of `target`. Non-decreasing; every value lies in
    /// 0..target.size().
    static std::vector<int> alignPositions(const std::wstring& source, const std::wstring& target);
    /// The alignment of `alignPositions` (`map`), and for each character of `source` whether
    /// `target` holds it (`held`): false for text that only `source` has, or that `target`
    /// replaced. Long stretches that both hold once pin the texts to each other, so that a
    /// block of any length that only one of them has, or that differs, keeps the rest in
    /// place; near-linear in the lengths of the texts.
    struct Alignment {
        std::vector<int> map;
        std::vector<bool> held;
    };
    static Alignment alignTexts(const std::wstring& source, const std::wstring& target);

private:
    /// What a document is by its root element and namespace.
    enum class RefiKind { PROJECT, CODE_BOOK, UNSUPPORTED_VERSION, NOT_REFI };
    static RefiKind kindOf(const std::string& localName, const std::string& namespaceUri);

    /// How the positions of one source reach the positions of its imported text.
    struct PositionMap {
        std::vector<int> alignment;  // empty: positions are taken as they are
        /// The content changes of the import (speaker labels replaced by marks), in order.
        std::vector<std::shared_ptr<const TextReplacementMap>> edits;
        /// The speaker labels that became speaker marks, in positions after the alignment and
        /// before the edits; in order, none overlapping another.
        std::vector<Range> labels;
        /// The length of the source that the file's positions count in, where no alignment
        /// gives it (-1: the document's length).
        int sourceLength = -1;
        /// For each source character whether the imported text holds it (empty: all).
        std::vector<bool> held;
        int align(int position) const;
        /// Whether the imported text holds a character of the source from `start` to `end`.
        bool holdsAnyOf(int start, int end) const;
        /// The label that holds the non-empty selection from `start` to `end` wholly; null when
        /// none does.
        const Range* labelAround(int start, int end) const;
        /// The length of the source: the alignment's, else `sourceLength`, else `fallback`.
        int lengthOfSource(int fallback) const;
        /// The position after the edits, as the start (`isStart`) or the end of a selection.
        int follow(int position, int length, bool isStart) const;
    };

    /// Carries the start or the end of a selection across the replacements of `map`. A position
    /// on the border of a replaced stretch keeps to that border of its replacement; one inside
    /// it goes to the replacement's start when it starts a selection and to its end when it
    /// ends one, so a selection keeps every character that replaced a part of it (a speaker
    /// mark that took the place of the label it began on), and selections that overlapped in
    /// the file still overlap.
    static int mapSelectionBorder(const TextReplacementMap& map, int position, bool isStart);

    bool loadProjectFile(const boost::filesystem::path& path);
    /// The file's checks, the archive unpacked and the project document parsed, touching no
    /// registry (on a worker, `LongWork::runAsideCurrent`); false with `m_result` saying why.
    /// `documentName` becomes the document's name as the user knows it.
    bool readDocument(const boost::filesystem::path& path, wxString& documentName);
    LoadResult archiveFailure(const boost::filesystem::path& path, const RefiArchiveError& error);
    LoadResult documentFailure(const wxString& name) const;
    /// The regular file at `relative` inside the folder of the loaded file (links followed, but
    /// never out of it); none for any other path.
    std::optional<boost::filesystem::path>
    fileBeside(const boost::filesystem::path& relative) const;
    /// An archive entry ("sources/<name>"): from the archive, or, for a project file read
    /// without its archive, the file of that name beside it.
    std::optional<boost::filesystem::path> findInternal(const std::string& entryName) const;
    void warnBareProjectFile();
    void unzipQdpx(const boost::filesystem::path& path);
    void importCodes(const xercesc::DOMElement* element, const std::shared_ptr<Code>& parent);
    void importTextSource(const xercesc::DOMElement* source, TextImporter& importer);
    std::optional<boost::filesystem::path> getSourcePath(const std::string& refiPath);
    /// The size of a plain or rich text of the source at `refiPath` (found at `file`, or left
    /// packed in the archive) that is larger than `TextImporter::MAX_SOURCE_BYTES`; none when
    /// it is not.
    std::optional<std::uint64_t>
    oversizedText(const std::string& refiPath,
                  const std::optional<boost::filesystem::path>& file) const;
    /// Names, in the warnings, the text `name` (its file `file`) left unread for its size.
    void warnTextTooLarge(const std::wstring& name, const std::string& file, std::uint64_t size);
    /// Charges the budget with `cost` of the text `name` (its file `file`); false, with a
    /// warning that names it, when it does not fit.
    bool chargeText(const std::wstring& name, const std::string& file, const ImportCost& cost);
    /// The cost of an element's text content, counted in the parsed document.
    static ImportCost costOfContent(const xercesc::DOMElement* element);
    /// The size in UTF-8 of an embedded text (`PlainTextContent`) that is larger than
    /// `TextImporter::MAX_SOURCE_BYTES`, as its file would be; none when it is not.
    static std::optional<std::uint64_t> oversizedContent(const xercesc::DOMElement* element);
    void importCoding(const xercesc::DOMElement* coding, const Range& range,
                      const std::shared_ptr<Document>& document);
    void loadNotes();
    std::shared_ptr<Memo> importMemo(const xercesc::DOMElement* note,
                                     const std::shared_ptr<Memoable>& owner,
                                     std::wstring* reference);
    void ensureSingleMemos();
    void importDescription(const xercesc::DOMElement* element,
                           const std::shared_ptr<Memoable>& item);
    void replaceTimestamps();
    void restoreLifeCycles();
    void askForAbsolutePaths(const xercesc::DOMElement* sources);
    void reportUnsupported();

    std::wstring getUtfAttribute(const xercesc::DOMElement* element, const char* name);
    std::wstring getUtfContent(const xercesc::DOMElement* element) const;
    std::optional<Range> readSelection(const xercesc::DOMElement* selection,
                                       const PositionMap& positions, const Document& document);
    /// Counts a selection left out for its positions (`REFI_SELECTION_SKIPPED`, reported with
    /// the others at the end).
    void dropSelection();
    /// The warnings that count the selections left out or shortened for their positions.
    void reportSelectionFixes();
    void addWarning(const std::string& key, const std::string& fallback, const std::string& detail);
    /// One warning per key for the whole import.
    void addWarningOnce(const std::string& key, const std::string& fallback,
                        const std::string& detail);

    std::unique_ptr<Q7SchemaResolver> m_resolver;
    /// Raised when a quit stops the load's work: the unpacking and the parse stop at their next
    /// step.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<XmlLoader> m_xml;
    /// The document element, and the code book: the element itself in a code book file, the
    /// project's child in a project (null when it has none).
    const xercesc::DOMElement* m_root = nullptr;
    const xercesc::DOMElement* m_codeBook = nullptr;
    std::unique_ptr<RefiArchive> m_archive;
    boost::filesystem::path m_fileDir;
    std::vector<std::string> m_warnings;
    std::set<std::string> m_warnedKeys;
    int m_droppedSelections = 0;
    int m_shortenedSelections = 0;
    /// Selections whose words only the plain text of their source holds.
    int m_selectionsNotInText = 0;
    std::uint64_t m_maxEntryBytes;
    std::uint64_t m_maxTotalBytes;
    std::size_t m_maxEntries;
    std::optional<bool> m_absoluteAllowed;
    MemoryBudget m_budget;
    /// Whether the last `importMemo` left its note out for its size or cost (and said so).
    bool m_noteRefused = false;

    std::map<std::string, std::shared_ptr<Text>> m_texts;
    std::map<std::string, std::shared_ptr<Code>> m_codes;
    std::map<std::string, std::shared_ptr<Code>> m_codeNotes;
    std::map<std::string, std::shared_ptr<Text>> m_textNotes;
    std::map<std::string, std::pair<int, int>> m_selectionRanges;
    std::map<std::string, const xercesc::DOMElement*> m_selectionElements;
    std::vector<std::shared_ptr<Group>> m_groups;
    std::map<const Memoable*, const xercesc::DOMElement*> m_descriptions;
    std::vector<std::pair<std::shared_ptr<LifeCycle>, const xercesc::DOMElement*>> m_dateSources;
};
