#include "import/XmlLoader.h"

#include "files/FileUtils.h"
#include "utils/Converter.h"
#include "utils/FreedMemory.h"
#include "utils/LongWork.h"
#include "utils/ProgramEnd.h"
#include "utils/QuitState.h"
#include "utils/SafeThread.h"
#include "utils/xml/QuitLeavingMemory.h"
#include "utils/xml/XmlErrorHandler.h"
#include "utils/xml/XmlSecurity.h"
#include "utils/xml/XmlTree.h"
#include "utils/xml/XmlUtils.h"

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <istream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

wxString pathText(const boost::filesystem::path& path)
{
    return Converter::boostPath2wxstr(path);
}

wxString utf8Text(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

/// The attribute name in the library's form, transcoded from UTF-8. The names the readers ask
/// for are ASCII, which is widened as it is: a reader asks millions of times in a large file.
std::u16string attributeName(const char* name)
{
    const std::string_view text = name != nullptr ? std::string_view(name) : std::string_view();
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::u16string(text.begin(), text.end());
    }
    return XmlUtils::str2XmlStr(text);
}

const XMLCh kEmpty[] = {0};

/// Bytes that begin with a byte-order mark and declare an encoding of another kind.
class XmlEncodingConflict : public std::runtime_error {
public:
    XmlEncodingConflict(std::string mark, std::string declared)
        : std::runtime_error("the byte-order mark of " + mark +
                             " contradicts the declared encoding '" + declared + "'"),
          m_mark(std::move(mark)), m_declared(std::move(declared))
    {
    }
    const std::string& getMark() const { return m_mark; }
    const std::string& getDeclared() const { return m_declared; }

private:
    std::string m_mark;
    std::string m_declared;
};

/// The byte-order mark the bytes begin with, the encodings a declaration may name beside it and
/// the text of the declaration in ASCII: what a mark says comes first, whatever is declared.
struct MarkedEncoding {
    std::string mark;
    std::vector<std::string> agreeing;
    std::string declaration;
};

std::string lowerAscii(std::string_view text)
{
    std::string lower;
    for (const char c : text) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lower;
}

/// The mark of UTF-8 or UTF-16 (either byte order) and the XML declaration after it, read up to
/// its "?>"; none without a mark or a declaration. A code unit of UTF-16 outside ASCII ends the
/// declaration, which is ASCII by the grammar of XML.
std::optional<MarkedEncoding> markedEncoding(const std::string& bytes)
{
    constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
    MarkedEncoding marked;
    if (bytes.compare(0, UTF8_MARK.size(), UTF8_MARK) == 0) {
        marked.mark = "UTF-8";
        marked.agreeing = {"utf-8", "utf8"};
        const std::size_t close = bytes.find("?>", UTF8_MARK.size());
        if (close == std::string::npos) {
            return std::nullopt;
        }
        marked.declaration = bytes.substr(UTF8_MARK.size(), close - UTF8_MARK.size());
    } else if (bytes.size() >= 2 &&
               (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool little = bytes[0] == '\xFF';
        marked.mark = little ? "UTF-16LE" : "UTF-16BE";
        marked.agreeing = {"utf-16", "utf16", little ? "utf-16le" : "utf-16be",
                           "ucs-2",  "ucs2",  "iso-10646-ucs-2"};
        for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
            const auto low = static_cast<unsigned char>(bytes[little ? at : at + 1]);
            const auto high = static_cast<unsigned char>(bytes[little ? at + 1 : at]);
            if (high != 0 || low >= 0x80) {
                break;
            }
            marked.declaration.push_back(static_cast<char>(low));
            if (marked.declaration.size() >= 2 &&
                marked.declaration.compare(marked.declaration.size() - 2, 2, "?>") == 0) {
                break;
            }
        }
    } else {
        return std::nullopt;
    }
    if (marked.declaration.rfind("<?xml", 0) != 0) {
        return std::nullopt;
    }
    return marked;
}

/// The mark and the encoding that the XML declaration after a byte-order mark names when the
/// two contradict each other; nothing without the mark, the declaration or its encoding. XML
/// calls that an error; the parser would follow one of them and read every character beyond
/// ASCII wrongly, or refuse the file as no XML at all.
std::optional<std::pair<std::string, std::string>> encodingAgainstMark(const std::string& bytes)
{
    const std::optional<MarkedEncoding> marked = markedEncoding(bytes);
    if (!marked) {
        return std::nullopt;
    }
    const std::string_view declaration = marked->declaration;
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string name(declaration.substr(at + 1, end - at - 1));
    const std::string lower = lowerAscii(name);
    for (const std::string& agreeing : marked->agreeing) {
        if (lower == agreeing) {
            return std::nullopt;
        }
    }
    return std::make_pair(marked->mark, name);
}

/// The workers that free the trees handed aside, and the holds on the XML library taken for
/// them. Never destroyed: a worker still running at the end of the process signals into it.
struct TreeReleases {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    /// Taken and ended on the main thread only.
    int libraryHolds = 0;
};

TreeReleases& treeReleases()
{
    static auto* releases = new TreeReleases;
    return *releases;
}

/// The parsers and trees that a quit left to the end of the program (`ProgramEnd`): freeing the
/// key tables of a stopped check of a large file took half a second, which the quit waited for.
/// Never destroyed, so that what it holds stays reachable until the process ends.
struct LeftToTheEnd {
    std::mutex mutex;
    std::vector<std::shared_ptr<void>> kept;
};

LeftToTheEnd& leftToTheEnd()
{
    static auto* left = new LeftToTheEnd;
    return *left;
}

/// Keeps `object` for the end of the program when a quit under way may leave memory to it, and
/// then takes it from the caller; otherwise leaves it to the caller to free. Any thread.
template <typename T> void keepForTheEndIfQuitting(std::unique_ptr<T>& object)
{
    if (!object || !ProgramEnd::quitLeavesMemory()) {
        return;
    }
    LeftToTheEnd& left = leftToTheEnd();
    const std::lock_guard<std::mutex> lock(left.mutex);
    left.kept.emplace_back(std::shared_ptr<T>(std::move(object)));
}

/// What a quit that has been withdrawn since left for the end, to be freed by the caller; none
/// while a quit is under way.
std::vector<std::shared_ptr<void>> keptByAWithdrawnQuit()
{
    if (QuitState::isUnderWay()) {
        return {};
    }
    LeftToTheEnd& left = leftToTheEnd();
    const std::lock_guard<std::mutex> lock(left.mutex);
    return std::exchange(left.kept, {});
}

}  // namespace

/// The program's parser error handler that also keeps the first error or fatal error, so that a
/// failed import can name the place and the parser's message. A quiet one only keeps it.
class XmlErrorRecorder : public XmlErrorHandler {
public:
    explicit XmlErrorRecorder(bool logs = true) : m_logs(logs) {}

    void error(const xercesc::SAXParseException& exception) override
    {
        record(exception);
        if (m_logs) {
            XmlErrorHandler::error(exception);
        }
    }
    void fatalError(const xercesc::SAXParseException& exception) override
    {
        record(exception);
        if (m_logs) {
            XmlErrorHandler::fatalError(exception);
        }
    }
    void warning(const xercesc::SAXParseException& exception) override
    {
        if (m_logs) {
            XmlErrorHandler::warning(exception);
        }
    }
    void resetErrors() override { m_first.reset(); }

    /// The first error since the last reset.
    const std::optional<XmlImportFailure>& first() const { return m_first; }

    /// Takes the first error of `other`, a scan of the same document, when it lies before this
    /// one's first error or at the same place (or this one has none), and logs it when this
    /// recorder logs and had not seen it.
    void takeEarlier(const XmlErrorRecorder& other)
    {
        if (!other.m_first) {
            return;
        }
        const XmlImportFailure& theirs = *other.m_first;
        if (m_first &&
            std::tie(m_first->line, m_first->column) < std::tie(theirs.line, theirs.column)) {
            return;
        }
        const bool seen = m_first && m_first->line == theirs.line &&
                          m_first->column == theirs.column && m_first->message == theirs.message;
        m_first = theirs;
        if (m_logs && !seen) {
            wxLogWarning("[XERCES ERROR]");
            wxLogError("XML error: %s (line %d, column %d)", utf8Text(theirs.message), theirs.line,
                       theirs.column);
        }
    }

private:
    void record(const xercesc::SAXParseException& exception)
    {
        if (m_first) {
            return;
        }
        XmlImportFailure failure;
        failure.kind = XmlImportFailure::Kind::MALFORMED;
        failure.line = static_cast<int>(exception.getLineNumber());
        failure.column = static_cast<int>(exception.getColumnNumber());
        try {
            failure.message = XmlUtils::xmlCh2Str(exception.getMessage());
        } catch (...) {
            failure.message.clear();
        }
        m_first = std::move(failure);
    }

    bool m_logs;
    std::optional<XmlImportFailure> m_first;
};

/// A checking scan on a worker beside the tree's parse, with what it found.
struct XmlLoader::AsideCheck {
    std::shared_ptr<const std::string> bytes;
    /// The loader's stop request, kept for a scan that outlives the import.
    std::shared_ptr<std::atomic<bool>> stop;
    XmlErrorRecorder errors{false};
    XMLSize_t errorCount = 0;
    std::exception_ptr failure;
    std::thread thread;
    boost::filesystem::path path;
};

XmlLoader::XmlLoader(xercesc::XMLEntityResolver& resolver, const char* externalSchemaLocation)
    : m_externalSchemaLocation(externalSchemaLocation),
      m_errorHandler(std::make_unique<XmlErrorRecorder>()),
      m_parser(std::make_unique<HardenedDOMParser>()), m_entityResolver(resolver),
      m_maxElementDepth(XmlSecurity::MAX_ELEMENT_DEPTH)
{
}

XmlLoader::~XmlLoader()
{
    dropCheck();
    releaseDocumentMembers();
}

void XmlLoader::stopParses()
{
    if (m_stop) {
        m_stop->store(true);
    }
    if (m_check && m_check->stop) {
        m_check->stop->store(true);
    }
}

void XmlLoader::dropCheck()
{
    if (m_check && m_check->thread.joinable()) {
        m_check->thread.join();
    }
    m_check.reset();
}

void XmlLoader::releaseDocumentMembers()
{
    if (m_rootNSResolver != nullptr) {
        m_rootNSResolver->release();
        m_rootNSResolver = nullptr;
    }
    m_document = nullptr;
    m_rootElement = nullptr;
    m_tree.reset();
}

void XmlLoader::adopt(XmlLoader& other)
{
    std::swap(m_errorHandler, other.m_errorHandler);
    std::swap(m_parser, other.m_parser);
    std::swap(m_document, other.m_document);
    std::swap(m_rootElement, other.m_rootElement);
    std::swap(m_rootNSResolver, other.m_rootNSResolver);
    std::swap(m_tree, other.m_tree);
    std::swap(m_check, other.m_check);
    std::swap(m_failure, other.m_failure);
    std::swap(m_sniffedRoot, other.m_sniffedRoot);
    // Each parser answers to its owner's resolver and its own recorder from now on.
    for (XmlLoader* loader : {this, &other}) {
        loader->m_parser->setXMLEntityResolver(&loader->m_entityResolver);
        loader->m_parser->setErrorHandler(loader->m_errorHandler.get());
    }
}

void XmlLoader::releaseTreeAside(std::function<void()> first)
{
    dropCheck();
    std::unique_ptr<XmlTree> tree = std::move(m_tree);
    releaseDocumentMembers();
    // The parser answers to nobody any longer: its resolver and recorder stay with this loader.
    m_parser->setErrorHandler(nullptr);
    m_parser->setXMLEntityResolver(nullptr);
    std::unique_ptr<HardenedDOMParser> parser = std::exchange(m_parser, nullptr);
    m_parser = std::make_unique<HardenedDOMParser>();
    waitForReleasedTrees();
    TreeReleases& releases = treeReleases();
    // Held until the worker is collected: a tree freed after the library ended would crash.
    xercesc::XMLPlatformUtils::Initialize();
    ++releases.libraryHolds;
    {
        const std::lock_guard<std::mutex> lock(releases.mutex);
        ++releases.running;
    }
    // Run once, by the worker or, when none can start, here.
    auto pending = std::make_shared<std::function<void()>>(std::move(first));
    const auto runFirst = [](std::function<void()>& work) {
        if (work) {
            std::exchange(work, nullptr)();
        }
    };
    auto free = [pending, runFirst, dom = std::move(parser), tree = std::move(tree),
                 withdrawn = keptByAWithdrawnQuit(), &releases]() mutable {
        runFirst(*pending);
        // A quit that stopped the read ends the program soon: it need not wait for the
        // freeing.
        keepForTheEndIfQuitting(dom);
        keepForTheEndIfQuitting(tree);
        if (dom || tree || !withdrawn.empty()) {
            dom.reset();
            tree.reset();
            withdrawn.clear();
            FreedMemory::giveBack();
        }
        const std::lock_guard<std::mutex> lock(releases.mutex);
        --releases.running;
        releases.ended.notify_all();
    };
    try {
        // Detached: the end of the process need not wait for it.
        SafeThread::create("XmlLoader::release", std::move(free)).detach();
    } catch (const std::system_error&) {
        // The tree went down with the thread that could not start: it is freed, on this thread.
        runFirst(*pending);
        const std::lock_guard<std::mutex> lock(releases.mutex);
        --releases.running;
    }
}

void XmlLoader::waitForReleasedTrees()
{
    TreeReleases& releases = treeReleases();
    waitUntilTreesAreFreed();
    for (; releases.libraryHolds > 0; --releases.libraryHolds) {
        xercesc::XMLPlatformUtils::Terminate();
    }
}

bool XmlLoader::isFreeingTrees()
{
    TreeReleases& releases = treeReleases();
    const std::lock_guard<std::mutex> lock(releases.mutex);
    return releases.running > 0;
}

void XmlLoader::waitUntilTreesAreFreed()
{
    TreeReleases& releases = treeReleases();
    std::unique_lock<std::mutex> lock(releases.mutex);
    releases.ended.wait(lock, [&releases] { return releases.running == 0; });
}

std::size_t XmlLoader::countLeftToTheEnd()
{
    LeftToTheEnd& left = leftToTheEnd();
    const std::lock_guard<std::mutex> lock(left.mutex);
    return left.kept.size();
}

void XmlLoader::initParser()
{
    m_parser->setValidationScheme(xercesc::XercesDOMParser::Val_Always);
    if (m_externalSchemaLocation != nullptr) {
        m_parser->setExternalSchemaLocation(m_externalSchemaLocation);
    }
    m_parser->setDoNamespaces(true);
    m_parser->setDoSchema(true);
    m_parser->setValidationSchemaFullChecking(true);
    m_parser->setIdentityConstraintChecking(true);
    m_parser->setIncludeIgnorableWhitespace(m_keepIgnorableWhitespace);
    m_parser->setErrorHandler(m_errorHandler.get());
    m_parser->setXMLEntityResolver(&m_entityResolver);
    m_parser->setMaxElementDepth(m_maxElementDepth);
    m_parser->setStopRequest(m_stop.get());
    XmlSecurity::harden(*m_parser);
}

void XmlLoader::initWeakParser()
{
    m_parser->setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    m_parser->setDoNamespaces(false);
    m_parser->setDoSchema(false);
    m_parser->setValidationSchemaFullChecking(false);
    m_parser->setIncludeIgnorableWhitespace(true);
    m_parser->setErrorHandler(m_errorHandler.get());
    m_parser->setXMLEntityResolver(&m_entityResolver);
    m_parser->setMaxElementDepth(m_maxElementDepth);
    m_parser->setStopRequest(m_stop.get());
    XmlSecurity::harden(*m_parser);
}

bool XmlLoader::importFile(const boost::filesystem::path& path, bool validate)
{
    dropCheck();
    m_failure = XmlImportFailure();
    m_sniffedRoot.reset();
    m_errorHandler->resetErrors();
    try {
        if (validate) {
            initParser();
        } else {
            initWeakParser();
        }
        auto content = std::make_shared<const std::string>(loadFileContent(path));
        m_sniffedRoot = ContentSniffer::sniffXmlRoot(*content);
        if (auto conflict = encodingAgainstMark(*content)) {
            throw XmlEncodingConflict(std::move(conflict->first), std::move(conflict->second));
        }
        m_importBytes = content;
        m_importPath = path;
        parseFileContent(*content, validate);
        m_importBytes.reset();
        initMembers();
        return true;
    } catch (...) {
        m_importBytes.reset();
        dropCheck();
        recordFileFailure(path);
    }
    return false;
}

void XmlLoader::recordFileFailure(const boost::filesystem::path& path)
{
    try {
        throw;
    } catch (const XmlReadError& e) {
        m_failure.kind = e.getKind();
        m_failure.message = e.what();
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path), utf8Text(e.what()));
    } catch (const XmlSecurityError& e) {
        m_failure.kind = XmlImportFailure::Kind::REFUSED;
        m_failure.message = e.what();
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path), utf8Text(e.what()));
    } catch (const XmlParseStopped& e) {
        m_failure.kind = XmlImportFailure::Kind::STOPPED;
        m_failure.message = e.what();
        wxLogMessage("The import of XML file '%s' was stopped", pathText(path));
    } catch (const XmlDepthError& e) {
        m_failure.kind = XmlImportFailure::Kind::TOO_DEEP;
        m_failure.message = e.what();
        m_failure.maxDepth = m_maxElementDepth;
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path), utf8Text(e.what()));
    } catch (const XmlEncodingConflict& e) {
        m_failure.kind = XmlImportFailure::Kind::ENCODING_CONFLICT;
        m_failure.message = e.getDeclared();
        m_failure.encodingMark = e.getMark();
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path), utf8Text(e.what()));
    } catch (const std::logic_error& e) {
        recordMalformed(e.what());
        wxLogWarning("Validation of XML file '%s' failed: %s", pathText(path), utf8Text(e.what()));
    } catch (const std::exception& e) {
        recordMalformed(e.what());
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path), utf8Text(e.what()));
    } catch (const xercesc::XMLException& e) {
        recordMalformed(XmlUtils::xmlCh2Str(e.getMessage()));
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path),
                     utf8Text(m_failure.message));
    } catch (const xercesc::DOMException& e) {
        recordMalformed(XmlUtils::xmlCh2Str(e.getMessage()));
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path),
                     utf8Text(m_failure.message));
    } catch (const xercesc::OutOfMemoryException&) {
        m_failure.kind = XmlImportFailure::Kind::TOO_LARGE;
        m_failure.message = "out of memory";
        wxLogWarning("Failed to import XML file '%s': %s", pathText(path), "out of memory");
    }
    releaseDocumentMembers();
}

bool XmlLoader::awaitCheck()
{
    if (!m_check) {
        return true;
    }
    const std::unique_ptr<AsideCheck> check = std::move(m_check);
    if (check->thread.joinable()) {
        // The checks of a large file outlast the filling by up to a second: the window paints
        // while they end (a load that the user ends meanwhile leaves here once they have).
        std::thread& thread = check->thread;
        std::optional<LongWork::StopLink> stops;
        if (check->stop) {
            stops.emplace(*check->stop);
        }
        LongWork::runAsideCurrent([&thread] { thread.join(); });
    }
    try {
        finishCheck(*check);
        return true;
    } catch (...) {
        recordFileFailure(check->path);
    }
    return false;
}

void XmlLoader::recordMalformed(const std::string& fallbackMessage)
{
    // The parser's first complaint names the place; the exception only says that it failed.
    if (const auto& first = m_errorHandler->first()) {
        m_failure = *first;
    } else {
        m_failure.kind = XmlImportFailure::Kind::MALFORMED;
        m_failure.message = fallbackMessage;
    }
}

bool XmlLoader::importString(const std::string& xml, bool validate)
{
    dropCheck();
    m_importPath.clear();
    m_failure = XmlImportFailure();
    m_sniffedRoot = ContentSniffer::sniffXmlRoot(xml);
    m_errorHandler->resetErrors();
    try {
        if (validate) {
            initParser();
        } else {
            initWeakParser();
        }
        if (xml.size() > m_maxInputBytes) {
            throw std::runtime_error("XML text is larger than the limit of " +
                                     std::to_string(m_maxInputBytes) + " bytes");
        }
        parseFileContent(xml, validate);
        initMembers();
        return true;
    } catch (const std::exception& e) {
        wxLogWarning("Failed to import XML from string: %s", utf8Text(e.what()));
    } catch (const xercesc::XMLException& e) {
        wxLogWarning("Failed to import XML from string: %s",
                     utf8Text(XmlUtils::xmlCh2Str(e.getMessage())));
    } catch (const xercesc::DOMException& e) {
        wxLogWarning("Failed to import XML from string: %s",
                     utf8Text(XmlUtils::xmlCh2Str(e.getMessage())));
    } catch (const xercesc::OutOfMemoryException&) {
        wxLogWarning("Failed to import XML from string: %s", "out of memory");
    }
    releaseDocumentMembers();
    return false;
}

std::string XmlLoader::loadFileContent(const boost::filesystem::path& path) const
{
    const std::uintmax_t limit = m_maxInputBytes;
    const auto tooLarge = [&path, limit] {
        return XmlReadError("Failed to read XML file: " + path.string() +
                                " (larger than the limit of " + std::to_string(limit) + " bytes)",
                            XmlImportFailure::Kind::TOO_LARGE);
    };
    // A regular file says its size up front; other files are bounded while reading.
    boost::system::error_code error;
    const boost::filesystem::file_status status = boost::filesystem::status(path, error);
    if (status.type() == boost::filesystem::file_not_found) {
        throw XmlReadError("Failed to read XML file: " + path.string() + " (not found)",
                           XmlImportFailure::Kind::NOT_FOUND);
    }
    if (status.type() == boost::filesystem::directory_file) {
        throw XmlReadError("Failed to read XML file: " + path.string() + " (a folder)",
                           XmlImportFailure::Kind::NOT_READABLE);
    }
    std::string content;
    if (boost::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = boost::filesystem::file_size(path, error);
        if (!error && size > limit) {
            throw tooLarge();
        }
        if (!error) {
            // One buffer of the final size: growing it would copy a large file several times.
            content.reserve(static_cast<std::size_t>(size));
        }
    }
    bool exceeded = false;
    const bool read = FileUtils::streamReadOperation(path, [&](std::istream& in) {
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            const auto count = static_cast<std::size_t>(in.gcount());
            if (content.size() + count > limit) {
                exceeded = true;
                return false;
            }
            content.append(buffer, count);
        }
        return !in.bad();
    });
    if (exceeded) {
        throw tooLarge();
    }
    if (!read) {
        throw XmlReadError("Failed to read XML file: " + path.string(),
                           XmlImportFailure::Kind::NOT_READABLE);
    }
    XmlUtils::cleanXmlBytes(content);
    return content;
}

void XmlLoader::parseFileContent(const std::string& content, bool validate)
{
    dropCheck();
    releaseDocumentMembers();
    const bool keysAside = validate && content.size() >= m_keyCheckAsideFrom;
    if (m_compactTree) {
        parseCompactTree(content, validate, keysAside);
        return;
    }
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()),
                                      content.size(), "Q7_PROJECT", false);
    if (keysAside) {
        parseWithKeyCheckAside(content, [this, &source](bool checkKeys) -> std::size_t {
            m_parser->setIdentityConstraintChecking(checkKeys);
            if (!checkKeys && m_treeResolver != nullptr) {
                m_parser->setXMLEntityResolver(m_treeResolver);
            }
            try {
                m_parser->parse(source);
            } catch (...) {
                m_parser->setXMLEntityResolver(&m_entityResolver);
                m_parser->setIdentityConstraintChecking(true);
                throw;
            }
            m_parser->setXMLEntityResolver(&m_entityResolver);
            m_parser->setIdentityConstraintChecking(true);
            return m_parser->getErrorCount();
        });
        return;
    }
    m_parser->parse(source);
    if (validate && m_parser->getErrorCount() > 0) {
        throw std::logic_error("Validation of XML failed.");
    }
}

void XmlLoader::setUpValidatingScan(HardenedSAXParser& parser, const char* externalSchemaLocation,
                                    xercesc::XMLEntityResolver& resolver, int maxElementDepth)
{
    parser.setMaxElementDepth(maxElementDepth);
    parser.setValidationScheme(xercesc::SAXParser::Val_Always);
    if (externalSchemaLocation != nullptr) {
        parser.setExternalSchemaLocation(externalSchemaLocation);
    }
    parser.setDoNamespaces(true);
    parser.setDoSchema(true);
    parser.setValidationSchemaFullChecking(true);
    parser.setIdentityConstraintChecking(true);
    parser.setXMLEntityResolver(&resolver);
    XmlSecurity::harden(parser);
}

void XmlLoader::parseCompactTree(const std::string& content, bool validate, bool keysAside)
{
    XmlTreeParser parser;
    if (validate) {
        setUpValidatingScan(parser, m_externalSchemaLocation, m_entityResolver, m_maxElementDepth);
        parser.setIncludeIgnorableWhitespace(m_keepIgnorableWhitespace);
    } else {
        parser.setMaxElementDepth(m_maxElementDepth);
        parser.setValidationScheme(xercesc::SAXParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setDoSchema(false);
        parser.setXMLEntityResolver(&m_entityResolver);
        parser.setIncludeIgnorableWhitespace(true);
        XmlSecurity::harden(parser);
    }
    parser.setErrorHandler(m_errorHandler.get());
    parser.setStopRequest(m_stop.get());
    const auto parseTree = [this, &parser, &content](bool checkKeys) -> std::size_t {
        parser.setIdentityConstraintChecking(checkKeys);
        parser.setXMLEntityResolver(!checkKeys && m_treeResolver != nullptr ? m_treeResolver
                                                                            : &m_entityResolver);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()),
                                          content.size(), "Q7_PROJECT", false);
        parser.parse(source);
        return parser.getErrorCount();
    };
    if (keysAside) {
        parseWithKeyCheckAside(content, parseTree);
    } else if (parseTree(validate) > 0 && validate) {
        throw std::logic_error("Validation of XML failed.");
    }
    m_tree = parser.takeTree();
}

void XmlLoader::parseWithKeyCheckAside(const std::string& content,
                                       const std::function<std::size_t(bool)>& parseTree)
{
    // The grammar's keys and key references take about a third of a validating parse. A scan of
    // the same bytes on a worker checks the whole grammar, keys included, and builds nothing;
    // meanwhile the tree's parse has every check but the keys (and those that the tree resolver
    // leaves out), which leave the tree as it is. Together they find what one full parse finds,
    // in about the time of the tree.
    auto check = std::make_unique<AsideCheck>();
    check->path = m_importPath;
    check->stop = m_stop;
    // A scan that may outlive this call owns its bytes.
    check->bytes = m_importBytes && m_importBytes->data() == content.data()
                       ? m_importBytes
                       : std::make_shared<const std::string>(content);
    try {
        check->thread = SafeThread::create(
            "XmlLoader::check", [check = check.get(), location = m_externalSchemaLocation,
                                 resolver = &m_entityResolver, depth = m_maxElementDepth] {
                std::unique_ptr<HardenedSAXParser> checker;
                try {
                    checker = std::make_unique<HardenedSAXParser>(&QuitLeavingMemory::get());
                    setUpValidatingScan(*checker, location, *resolver, depth);
                    checker->setErrorHandler(&check->errors);
                    checker->setStopRequest(check->stop.get());
                    xercesc::MemBufInputSource own(
                        reinterpret_cast<const XMLByte*>(check->bytes->data()),
                        check->bytes->size(), "Q7_PROJECT", false);
                    checker->parse(own);
                    check->errorCount = checker->getErrorCount();
                } catch (...) {
                    check->failure = std::current_exception();
                }
                // The scan's key tables of a large file take half a second to free, which
                // whoever joins this thread waits for: a quit leaves them to the program's end
                // (and its memory frees nothing once a quit has begun).
                if (checker) {
                    checker->setErrorHandler(nullptr);
                    checker->setXMLEntityResolver(nullptr);
                    keepForTheEndIfQuitting(checker);
                }
            });
    } catch (const std::system_error&) {
        // Without a thread the one parse checks everything.
        if (parseTree(true) > 0) {
            throw std::logic_error("Validation of XML failed.");
        }
        return;
    }
    std::exception_ptr treeFailure;
    std::size_t treeErrorCount = 0;
    try {
        treeErrorCount = parseTree(false);
    } catch (...) {
        treeFailure = std::current_exception();
    }
    if (treeFailure || treeErrorCount > 0) {
        // The scan's first error may lie before the tree's.
        check->thread.join();
        m_errorHandler->takeEarlier(check->errors);
        if (treeFailure) {
            std::rethrow_exception(treeFailure);
        }
        if (check->failure) {
            std::rethrow_exception(check->failure);
        }
        throw std::logic_error("Validation of XML failed.");
    }
    if (m_leaveCheckRunning) {
        m_check = std::move(check);
        return;
    }
    finishCheck(*check);
}

void XmlLoader::finishCheck(AsideCheck& check)
{
    if (check.thread.joinable()) {
        check.thread.join();
    }
    m_errorHandler->takeEarlier(check.errors);
    if (check.failure) {
        std::rethrow_exception(check.failure);
    }
    if (check.errorCount > 0) {
        throw std::logic_error("Validation of XML failed.");
    }
}

void XmlLoader::initMembers()
{
    if (m_compactTree) {
        if (!m_tree || m_tree->getRootElement() == nullptr) {
            throw std::logic_error("The XML document has no root element.");
        }
        return;
    }
    releaseDocumentMembers();
    xercesc::DOMDocument* document = m_parser->getDocument();
    xercesc::DOMElement* root = document != nullptr ? document->getDocumentElement() : nullptr;
    if (root == nullptr) {
        // Without validation the error count is not looked at, so a broken document ends here.
        throw std::logic_error("The XML document has no root element.");
    }
    m_document = document;
    m_rootElement = root;
    m_rootNSResolver = document->createNSResolver(root);
}

xercesc::DOMElement* XmlLoader::getElement(const std::string& path)
{
    return getElement(path, m_rootElement);
}

xercesc::DOMElement* XmlLoader::getElement(const std::string& path, const xercesc::DOMNode* context)
{
    if (m_document == nullptr) {
        wxLogWarning("Unexpected error: document is null in XmlLoader::getElement");
        return nullptr;
    }
    if (context == nullptr) {
        wxLogWarning("Unexpected error: parentNode is null in XmlLoader::getElement");
        return nullptr;
    }
    if (m_rootNSResolver == nullptr) {
        wxLogWarning("Unexpected error: rootNSResolver is null in XmlLoader::getElement");
        return nullptr;
    }
    try {
        const std::shared_ptr<XMLCh> expression = XmlUtils::ch2XmlChShPtr(path.c_str());
        xercesc::DOMXPathResult* result = m_document->evaluate(
            expression.get(), const_cast<xercesc::DOMNode*>(context), m_rootNSResolver,
            xercesc::DOMXPathResult::ORDERED_NODE_SNAPSHOT_TYPE, nullptr);
        if (result == nullptr) {
            wxLogWarning("Unexpected error: evaluate returned nullptr in XmlLoader::getElement");
            return nullptr;
        }
        xercesc::DOMElement* element = nullptr;
        if (result->getSnapshotLength() > 0 && result->snapshotItem(0)) {
            xercesc::DOMNode* node = result->getNodeValue();
            if (node != nullptr && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
                element = static_cast<xercesc::DOMElement*>(node);
            }
        }
        result->release();
        return element;
    } catch (const std::exception& e) {
        wxLogWarning("Exception in XmlLoader::getElement: %s", utf8Text(e.what()));
    } catch (...) {
        wxLogWarning("Unbekannte Exception in XmlLoader::getElement");
    }
    return nullptr;
}

xercesc::DOMElement* XmlLoader::getRootElement() const
{
    return m_rootElement;
}

XmlTreeElement* XmlLoader::getTreeRoot() const
{
    return m_tree ? m_tree->getRootElement() : nullptr;
}

std::string XmlLoader::getAttributeVal(const char* name, const xercesc::DOMElement* element)
{
    return XmlUtils::xmlCh2Str(getAttributeXmlChVal(name, element));
}

const XMLCh* XmlLoader::getAttributeXmlChVal(const char* name,
                                             const xercesc::DOMElement* element) const
{
    if (element == nullptr) {
        return kEmpty;
    }
    const std::u16string attribute = attributeName(name);
    const XMLCh* value = element->getAttribute(attribute.c_str());
    return value != nullptr ? value : kEmpty;
}

int XmlLoader::getAttributeIntVal(const char* name, const xercesc::DOMElement* element)
{
    const std::string value = getAttributeVal(name, element);
    if (const std::optional<int> number = XmlUtils::parseXmlInt(value)) {
        return *number;
    }
    throw XmlNumberFormatError(std::string("Attribute '") + (name != nullptr ? name : "") +
                               "' is not a decimal integer: '" + value + "'");
}
