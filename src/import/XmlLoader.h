#pragma once

#include "import/ContentSniffer.h"

#include <boost/filesystem/path.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
class DOMXPathNSResolver;
class MemBufInputSource;
class XMLEntityResolver;
XERCES_CPP_NAMESPACE_END

class HardenedDOMParser;
class HardenedSAXParser;
class XmlErrorRecorder;
class XmlTree;
class XmlTreeElement;

/// An attribute that should hold a decimal integer does not (`XmlLoader::getAttributeIntVal`).
class XmlNumberFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Why the last import of an `XmlLoader` failed, in enough detail to tell the user.
struct XmlImportFailure {
    enum class Kind {
        NONE,          ///< the last import succeeded (or none ran)
        NOT_FOUND,     ///< nothing exists at the path
        NOT_READABLE,  ///< a folder, no permission, a read error
        TOO_LARGE,     ///< above `XmlLoader::getMaxInputBytes()`
        REFUSED,       ///< a document type declaration (`XmlSecurity`)
        TOO_DEEP,      ///< elements nested deeper than `XmlSecurity::MAX_ELEMENT_DEPTH`
        /// a file that begins with a byte-order mark (of UTF-8 or UTF-16, `encodingMark`) and
        /// declares an encoding of another kind, which `message` names
        ENCODING_CONFLICT,
        MALFORMED,  ///< not well-formed or not valid: `line`, `column`, `message`
        STOPPED     ///< ended by the loader's owner (`XmlLoader::setStopRequest`)
    };
    Kind kind = Kind::NONE;
    /// The first error the parser reported (1-based; 0 when it named no place).
    int line = 0;
    int column = 0;
    /// The parser's or the system's message (UTF-8, English).
    std::string message;
    /// For `TOO_DEEP`: the depth that was passed.
    int maxDepth = 0;
    /// For `ENCODING_CONFLICT`: the encoding of the byte-order mark ("UTF-8", "UTF-16LE", ...).
    std::string encodingMark;
};

/// A file could not be read (`XmlLoader::loadFileContent`); the kind says why.
class XmlReadError : public std::runtime_error {
public:
    XmlReadError(const std::string& message, XmlImportFailure::Kind kind)
        : std::runtime_error(message), m_kind(kind)
    {
    }
    /// `NOT_FOUND`, `NOT_READABLE` or `TOO_LARGE`.
    XmlImportFailure::Kind getKind() const { return m_kind; }

private:
    XmlImportFailure::Kind m_kind;
};

/// Reads one XML document (a file or a string) into a DOM tree (or an `XmlTree`,
/// `setCompactTree`), validating it against the grammar that its entity resolver hands out, and
/// serves element lookups by path and typed attribute reads while its owner walks the tree.
///
/// The parser is hardened (`XmlSecurity`): a document type declaration fails the import, nothing
/// is fetched from disk or network, input above `getMaxInputBytes()` is refused before it is
/// read, and the parse stops at the first element nested deeper than
/// `XmlSecurity::MAX_ELEMENT_DEPTH`, before the library's cost per element, which grows with the
/// depth, adds up. Files are cleaned before parsing (`XmlUtils::cleanXmlBytes`); strings are not.
/// A file that begins with a byte-order mark (UTF-8, UTF-16) and declares an encoding of another
/// kind is refused (`XmlImportFailure::Kind::ENCODING_CONFLICT`): the parser would follow one
/// of the two, or take the file for no XML at all.
///
/// Failures of an import are logged as warnings and give false; no exception leaves
/// `importFile` or `importString`. The document, and every element and string handed out, live
/// until the loader is destroyed. One thread; the XML library must be initialised for the
/// process while any loader exists.
class XmlLoader {
public:
    /// 512 MiB: far above any project file, far below what a DOM of it would cost in memory.
    static constexpr std::uintmax_t DEFAULT_MAX_INPUT_BYTES = std::uintmax_t{512} << 20;

    /// Keeps both references (not owned; the resolver must outlive the loader). The external
    /// schema location is a list of namespace and location pairs, or null. Parses nothing.
    XmlLoader(xercesc::XMLEntityResolver& resolver, const char* externalSchemaLocation = nullptr);
    XmlLoader(const XmlLoader&) = delete;
    XmlLoader& operator=(const XmlLoader&) = delete;
    /// Releases the path resolver, then the parser with every document and element it built.
    virtual ~XmlLoader();

    /// Reads, cleans, parses and (with `validate`) validates the file. False, with a warning
    /// "Validation of XML file '%s' failed: %s" or "Failed to import XML file '%s': %s", when it
    /// cannot be read, is too large, is not well-formed or not valid, or declares a document
    /// type; nothing is then available to read.
    bool importFile(const boost::filesystem::path& path, bool validate);
    /// The same for XML held in memory (not cleaned); failures are logged as "Failed to import
    /// XML from string: %s".
    bool importString(const std::string& xml, bool validate);

    /// Takes over the outcome of `other`'s last import (its tree or its failure, the sniffed
    /// root) as if this loader had run it; `other` is left with this one's. Both must have
    /// finished their parses.
    void adopt(XmlLoader& other);

    /// Validating settings: validation always, namespaces, schema processing and full schema
    /// constraint checking on, the external schema location when there is one.
    void initParser();
    /// Non-validating settings: validation never, namespaces and schema processing off.
    void initWeakParser();

    /// The file's bytes after `XmlUtils::cleanXmlBytes`. Throws `XmlReadError` ("Failed to read
    /// XML file: " and the path) when it cannot be read or is larger than the limit.
    std::string loadFileContent(const boost::filesystem::path& path) const;
    /// Parses the bytes from memory (buffer id "Q7_PROJECT"). Throws `std::logic_error`
    /// "Validation of XML failed." when `validate` is set and the parser counted an error or
    /// fatal error; `XmlSecurityError` for a document type declaration.
    void parseFileContent(const std::string& content, bool validate);
    /// From this size of the bytes on, a validating parse checks the grammar's keys and key
    /// references in a scan of its own on a worker thread, beside the parse that builds the
    /// tree: the same outcome (tree, refusal, first error) in less time. Never by default; the
    /// entity resolver is then also used on that worker, so it must serve any thread.
    void setKeyCheckAsideFrom(std::size_t bytes) { m_keyCheckAsideFrom = bytes; }
    /// With the keys checked aside, whether an import returns as soon as its tree is built
    /// without an error while the checking scan goes on; `awaitCheck` then gives the rest of
    /// the verdict. Off by default: an import gives the whole verdict. The scan still uses this
    /// loader's entity resolver when its outcome has moved to another loader (`adopt`).
    void setCheckLeftRunning(bool leave) { m_leaveCheckRunning = leave; }
    /// A flag that another thread, or a quit of the long work that waits for this loader
    /// (`LongWork::StopLink`), raises to end the parses of this loader at their next
    /// element: the tree's parse and the checking scan beside it. The import then fails as
    /// `STOPPED`. Shared with a scan left running. Null (the default) for none.
    void setStopRequest(std::shared_ptr<std::atomic<bool>> stop) { m_stop = std::move(stop); }
    /// Raises the stop request, and that of a checking scan left running, also one that came
    /// with the outcome of another loader (`adopt`): each ends at its next element.
    void stopParses();
    /// Waits for the checking scan that the last import left running, if any. False when it
    /// found an error: the import then counts as failed as it would have without
    /// `setCheckLeftRunning` (`getFailure`, the same warning), its tree still readable until
    /// the next import or release. True when no scan was left running.
    bool awaitCheck();

    /// The resolver of the tree's parse while the keys are checked aside: one that serves the
    /// same grammars with fewer checks that leave the tree as it is (its patterns left out,
    /// `Q7SchemaResolver::Facets`), since the scan beside it checks the whole grammar. Not
    /// owned; null (the default) takes the loader's own resolver.
    void setTreeResolver(xercesc::XMLEntityResolver* resolver) { m_treeResolver = resolver; }
    /// Whether a validating parse keeps the white space between elements of element-only
    /// content (the indentation of a written file) as text nodes; on by default. Off, the tree
    /// of an indented file holds about half the nodes, and the text of every element that may
    /// hold text stays as it is.
    void setKeepIgnorableWhitespace(bool keep) { m_keepIgnorableWhitespace = keep; }
    /// Whether later imports build an `XmlTree` (`getTreeRoot`) instead of the library's DOM
    /// (`getRootElement`, `getElement` and the attribute reads then find nothing): the same
    /// elements, attribute values and texts in about half the time. Off by default.
    void setCompactTree(bool compact) { m_compactTree = compact; }
    /// Takes the parser's document, its root element and a path resolver on the root (or, for a
    /// compact tree, checks that it has a root). Throws `std::logic_error` when the parse gave
    /// no document element.
    void initMembers();

    /// The first element the path selects (the XPath subset of XML Schema identity constraints:
    /// child and descendant steps, prefixed name tests resolved at the root element), or null;
    /// problems are logged as warnings.
    xercesc::DOMElement* getElement(const std::string& path, const xercesc::DOMNode* context);
    /// The same with the root element as context.
    xercesc::DOMElement* getElement(const std::string& path);
    /// The document element; null before a successful import.
    xercesc::DOMElement* getRootElement() const;
    /// The document element of the compact tree (`setCompactTree`); null before a successful
    /// import.
    XmlTreeElement* getTreeRoot() const;

    /// The attribute's value as UTF-8; empty when the element (or the attribute) is missing.
    /// Attribute names are UTF-8.
    std::string getAttributeVal(const char* name, const xercesc::DOMElement* element);
    /// The attribute's value as the document holds it (owned by the document); an empty string
    /// when the element or the attribute is missing.
    const XMLCh* getAttributeXmlChVal(const char* name, const xercesc::DOMElement* element) const;
    /// The attribute's value as a decimal int (`XmlUtils::parseXmlInt`). Throws
    /// `XmlNumberFormatError` naming the attribute and the value when it is missing, empty, not
    /// a decimal integer or out of the range of int.
    int getAttributeIntVal(const char* name, const xercesc::DOMElement* element);

    /// Hands the tree of the last import, with the parser that built it, to a worker that
    /// frees it, and leaves this loader with no tree, as after a failed import (the failure of
    /// the last import stays readable). For a reader that is done with a large tree: freeing the
    /// tree of a project file of 26 MB takes some 40 ms, and grows with the file. The worker gives
    /// the freed pages back to the system. Main thread: the XML library stays initialised for the
    /// worker until `waitForReleasedTrees` has collected it. `first` (unless empty) is work that
    /// goes with the tree and runs on the same worker before it is freed: the removal of the
    /// files it was read from, which would otherwise contend with the freeing on this thread.
    void releaseTreeAside(std::function<void()> first = {});
    /// Waits for the workers of `releaseTreeAside` that are still freeing, and ends their holds
    /// on the XML library. Main thread; called before the library is terminated for the last
    /// time.
    static void waitForReleasedTrees();
    /// Whether a worker of `releaseTreeAside` is still freeing. Any thread.
    static bool isFreeingTrees();
    /// Waits until no worker of `releaseTreeAside` is freeing any more. Any thread.
    static void waitUntilTreesAreFreed();
    /// How many parsers and trees a quit has left for the program's end
    /// (`ProgramEnd::quitLeavesMemory`): those of a read that the quit stopped, instead of
    /// freeing them while the quit waited. A `releaseTreeAside` once no quit is under way frees
    /// them with its tree. Any thread.
    static std::size_t countLeftToTheEnd();

    /// Why the last import failed; kind `NONE` after a successful one.
    const XmlImportFailure& getFailure() const { return m_failure; }
    /// The root element that the start of the last file's bytes names
    /// (`ContentSniffer::sniffXmlRoot`), read whether or not the parse succeeded; none when the
    /// file could not be read or its bytes name no root.
    const std::optional<XmlRootName>& getSniffedRoot() const { return m_sniffedRoot; }

    /// The depth of nested elements from which later imports stop (`TOO_DEEP`);
    /// `XmlSecurity::MAX_ELEMENT_DEPTH` unless set otherwise.
    int getMaxElementDepth() const { return m_maxElementDepth; }
    void setMaxElementDepth(int depth) { m_maxElementDepth = depth; }

    std::uintmax_t getMaxInputBytes() const { return m_maxInputBytes; }
    /// Changes the input size limit of later imports.
    void setMaxInputBytes(std::uintmax_t bytes) { m_maxInputBytes = bytes; }

private:
    void releaseDocumentMembers();
    /// Runs `parseTree(false)`, a parse that builds the tree and leaves the grammar's keys
    /// unchecked, beside a scan on a worker that checks the whole grammar; `parseTree(true)`
    /// alone when no worker can start. Each returns the count of errors of its parse.
    void parseWithKeyCheckAside(const std::string& content,
                                const std::function<std::size_t(bool checkKeys)>& parseTree);
    void parseCompactTree(const std::string& content, bool validate, bool keysAside);
    /// The settings of a validating parse (`initParser`) on a SAX parser.
    static void setUpValidatingScan(HardenedSAXParser& parser, const char* externalSchemaLocation,
                                    xercesc::XMLEntityResolver& resolver, int maxElementDepth);
    struct AsideCheck;
    /// Waits for the scan and throws as a failed parse would when it found an error.
    void finishCheck(AsideCheck& check);
    /// Waits for a scan left running and forgets it.
    void dropCheck();
    /// Inside a catch block: records and logs the failure of an import of the file.
    void recordFileFailure(const boost::filesystem::path& path);
    void recordMalformed(const std::string& fallbackMessage);

    const char* m_externalSchemaLocation;
    // Declared before the parser, which refers to it, so that it outlives the parser.
    std::unique_ptr<XmlErrorRecorder> m_errorHandler;
    std::unique_ptr<HardenedDOMParser> m_parser;
    xercesc::XMLEntityResolver& m_entityResolver;
    xercesc::DOMDocument* m_document = nullptr;
    xercesc::DOMElement* m_rootElement = nullptr;
    xercesc::DOMXPathNSResolver* m_rootNSResolver = nullptr;
    std::uintmax_t m_maxInputBytes = DEFAULT_MAX_INPUT_BYTES;
    int m_maxElementDepth;
    std::size_t m_keyCheckAsideFrom = SIZE_MAX;
    bool m_keepIgnorableWhitespace = true;
    xercesc::XMLEntityResolver* m_treeResolver = nullptr;
    bool m_compactTree = false;
    std::unique_ptr<XmlTree> m_tree;
    bool m_leaveCheckRunning = false;
    std::unique_ptr<AsideCheck> m_check;
    std::shared_ptr<std::atomic<bool>> m_stop;
    /// The bytes of the file being imported, shared with a scan that outlives the import.
    std::shared_ptr<const std::string> m_importBytes;
    boost::filesystem::path m_importPath;
    XmlImportFailure m_failure;
    std::optional<XmlRootName> m_sniffedRoot;
};
