#include "ooxml/DocxReader.h"

#include "import/ZipArchiveCheck.h"
#include "utils/xml/XmlSecurity.h"
#include "utils/xml/XmlUtils.h"

#include <Poco/Exception.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipStream.h>
#include <boost/filesystem/operations.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

using namespace xercesc;

namespace {

const std::string PARA_UTF8 = "\xE2\x80\xA9";

/// Keeps the XML library initialised for the duration of a parse (its initialisation counts).
class XercesScope {
public:
    XercesScope() { XMLPlatformUtils::Initialize(); }
    ~XercesScope() { XMLPlatformUtils::Terminate(); }
    XercesScope(const XercesScope&) = delete;
    XercesScope& operator=(const XercesScope&) = delete;
};

const char16_t WORDPROCESSINGML[] = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
/// The same vocabulary in the Strict form of the standard ("Strict Open XML Document").
const char16_t WORDPROCESSINGML_STRICT[] = u"http://purl.oclc.org/ooxml/wordprocessingml/main";

bool isWordprocessingMl(const XMLCh* uri)
{
    return XMLString::equals(WORDPROCESSINGML, uri) ||
           XMLString::equals(WORDPROCESSINGML_STRICT, uri);
}

/// The name of an element as the parser reports it with namespaces on: its namespace URI and
/// its local name. The prefix a file binds the namespace to (or none, as the default namespace)
/// is the writing tool's choice and says nothing.
struct QName {
    const XMLCh* uri;
    const XMLCh* localName;
};

/// An element or attribute name of WordprocessingML, written with the usual prefix ("w:p"),
/// compared by namespace (of the transitional or the strict form) and local name.
class XmlName {
public:
    explicit XmlName(const char* name) : m_localName(XMLString::transcode(localPart(name))) {}
    ~XmlName() { XMLString::release(&m_localName); }
    XmlName(const XmlName&) = delete;
    XmlName& operator=(const XmlName&) = delete;
    bool operator==(const QName& other) const
    {
        return XMLString::equals(m_localName, other.localName) && isWordprocessingMl(other.uri);
    }

    /// The value of this attribute of an element, null when it has none. An attribute without
    /// a prefix counts too: the attributes of WordprocessingML have no meaning outside its
    /// namespace, and a tool that writes the namespace as the default one may leave them
    /// unqualified.
    const XMLCh* valueIn(const Attributes& attributes) const
    {
        for (const XMLCh* uri : {WORDPROCESSINGML, WORDPROCESSINGML_STRICT, u""}) {
            if (const XMLCh* value = attributes.getValue(uri, m_localName)) {
                return value;
            }
        }
        return nullptr;
    }

private:
    /// The local part of a name with the prefix "w:", the only one the reader's names use.
    static const char* localPart(const char* name)
    {
        const std::string_view prefix = "w:";
        if (std::string_view(name).substr(0, prefix.size()) != prefix) {
            throw std::logic_error(std::string("Not a WordprocessingML name: ") + name);
        }
        return name + prefix.size();
    }

    XMLCh* m_localName;
};

std::string toUtf8(const XMLCh* text)
{
    return XmlUtils::xmlCh2Str(text);
}

/// The start of every handler of a part: it refuses a document type declaration (as the
/// lexical handler of its reader, in whatever encoding the part is written) and elements nested
/// deeper than `XmlSecurity::MAX_ELEMENT_DEPTH`. A subclass calls `enter` and `leave` first in
/// its element callbacks.
class DocxPartHandler : public HardenedSaxHandler {
public:
    void startDocument() override { m_depth.reset(); }

protected:
    void enter() { m_depth.enter(); }
    void leave() { m_depth.leave(); }

private:
    XmlDepthGuard m_depth;
};

class DocxStylesHandler : public DocxPartHandler {
public:
    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const,
                      const Attributes& attributes) override
    {
        const QName qname{uri, localName};
        enter();
        if (m_style == qname) {
            newStyle(attributes);
        } else if (m_b == qname) {
            m_currentStyle.add(BOLD);
        } else if (m_i == qname) {
            m_currentStyle.add(ITALIC);
        } else if (m_u == qname) {
            m_currentStyle.add(UNDERLINE);
        } else if (m_strike == qname) {
            m_currentStyle.add(STRIKETHROUGH);
        }
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        leave();
    }

    void endDocument() override
    {
        m_styles.push_back(m_currentStyle);
        // The first entry gathered the document defaults before the first named style.
        m_styles.pop_front();
    }

    std::list<DocxStyle> getAllStyles() const { return m_styles; }

private:
    void newStyle(const Attributes& attributes)
    {
        const XMLCh* id = m_styleId.valueIn(attributes);
        if (id == nullptr) {
            return;
        }
        m_styles.push_back(m_currentStyle);
        m_currentStyle = DocxStyle(toUtf8(id));
    }

    std::list<DocxStyle> m_styles;
    DocxStyle m_currentStyle;
    XmlName m_style{"w:style"}, m_styleId{"w:styleId"}, m_b{"w:b"}, m_i{"w:i"}, m_u{"w:u"},
        m_strike{"w:strike"};
};

class DocxDocumentHandler : public DocxPartHandler {
public:
    explicit DocxDocumentHandler(const std::list<DocxStyle>& styles)
    {
        m_styles.reserve(styles.size());
        for (const DocxStyle& style : styles) {
            // The first style of an id counts, as when the list is searched in order.
            m_styles.emplace(style.getStyleId(), &style);
        }
    }

    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const,
                      const Attributes& attributes) override
    {
        const QName qname{uri, localName};
        enter();
        if (m_del == qname) {
            ++m_deleted;
        } else if (m_moveFrom == qname) {
            ++m_movedAway;
            // In the paragraph's properties it marks the paragraph's own end as moved away.
            m_paragraphEndMovedAway =
                m_paragraphEndMovedAway || (m_inParagraphProperties && !m_skipping);
        } else if (m_pPr == qname) {
            m_inParagraphProperties = true;
        }
        if (m_skipping) {
            return;
        }
        std::string value;
        bool hasValue = false;
        if (const XMLCh* val = m_val.valueIn(attributes)) {
            value = toUtf8(val);
            hasValue = true;
        }
        const bool off =
            hasValue && (value == "0" || value == "false" || value == "off" || value == "none");
        if (!(m_t == qname)) {
            m_inText = false;
        }
        if (m_drawing == qname || m_instrText == qname || m_object == qname || m_tabs == qname) {
            m_skipping = true;
        } else if (m_p == qname) {
            m_paragraphStyle = DocxStyle();
            m_paragraphEndMovedAway = false;
        } else if (m_pStyle == qname) {
            if (const DocxStyle* style = find(value)) {
                m_paragraphStyle = *style;
            }
        } else if (m_rStyle == qname) {
            if (const DocxStyle* style = find(value)) {
                m_runStyle = *style;
            }
        } else if (m_b == qname) {
            toggle(BOLD, off);
        } else if (m_i == qname) {
            toggle(ITALIC, off);
        } else if (m_u == qname) {
            toggle(UNDERLINE, off);
        } else if (m_strike == qname) {
            toggle(STRIKETHROUGH, off);
        } else if (m_r == qname) {
            m_runStyle = m_paragraphStyle;
        } else if (m_t == qname) {
            m_inText = true;
            for (const auto& command : m_runStyle.getStyleCommands()) {
                m_document.startCommand(command->getCommandEnum());
            }
        } else if (m_movedAway > 0 || m_deleted > 0) {
            // The breaks and tabs of moved-away or deleted text go with it.
        } else if (m_br == qname) {
            if (attributes.getLength() == 0) {
                m_document.addText("\n");
            }
        } else if (m_cr == qname) {
            m_document.addText("\n");
        } else if (m_tab == qname) {
            m_document.addText("\t");
        }
    }

    void endElement(const XMLCh* const uri, const XMLCh* const localName,
                    const XMLCh* const) override
    {
        const QName qname{uri, localName};
        leave();
        m_inText = false;
        if (m_del == qname && m_deleted > 0) {
            --m_deleted;
        } else if (m_moveFrom == qname && m_movedAway > 0) {
            --m_movedAway;
        } else if (m_pPr == qname) {
            m_inParagraphProperties = false;
        }
        if (m_drawing == qname || m_instrText == qname || m_object == qname || m_tabs == qname) {
            m_skipping = false;
        } else if (m_r == qname) {
            for (const auto& command : m_runStyle.getStyleCommands()) {
                m_document.stopCommand(command->getCommandEnum());
            }
        } else if (m_p == qname && !m_paragraphEndMovedAway) {
            m_document.addText(PARA_UTF8);
        }
    }

    void characters(const XMLCh* const chars, const XMLSize_t) override
    {
        // Text moved away by a tracked move is taken at its new place only (its "w:moveTo"),
        // as a tracked deletion keeps its text apart in "w:delText".
        if (!m_skipping && m_inText && m_movedAway == 0) {
            m_document.addText(toUtf8(chars));
        }
    }

    const Q7Document& getQ7Document() const { return m_document; }

private:
    const DocxStyle* find(const std::string& id) const
    {
        const auto found = m_styles.find(id);
        return found != m_styles.end() ? found->second : nullptr;
    }

    void toggle(CommandEnum command, bool off)
    {
        if (off) {
            m_runStyle.remove(command);
        } else {
            m_runStyle.add(command);
        }
    }

    Q7Document m_document;
    /// Points into the caller's list, which outlives the parse.
    std::unordered_map<std::string, const DocxStyle*> m_styles;
    DocxStyle m_paragraphStyle;
    DocxStyle m_runStyle;
    bool m_skipping = false;
    bool m_inText = false;
    /// The open "w:moveFrom" elements around the current one.
    int m_movedAway = 0;
    /// The open "w:del" elements around the current one (a tracked deletion, whose text is
    /// apart in "w:delText" already).
    int m_deleted = 0;
    bool m_inParagraphProperties = false;
    /// Whether the current paragraph's end was moved away with the paragraph's text.
    bool m_paragraphEndMovedAway = false;
    XmlName m_drawing{"w:drawing"}, m_instrText{"w:instrText"}, m_object{"w:object"},
        m_tabs{"w:tabs"}, m_p{"w:p"}, m_pStyle{"w:pStyle"}, m_r{"w:r"}, m_rStyle{"w:rStyle"},
        m_t{"w:t"}, m_tab{"w:tab"}, m_br{"w:br"}, m_cr{"w:cr"}, m_val{"w:val"}, m_b{"w:b"},
        m_i{"w:i"}, m_u{"w:u"}, m_strike{"w:strike"}, m_moveFrom{"w:moveFrom"}, m_pPr{"w:pPr"},
        m_del{"w:del"};
};

void initSaxReader(SAX2XMLReader* reader, SecurityManager* security)
{
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, security);
}

[[noreturn]] void fail(DocxReadError::Reason reason, const std::string& message)
{
    throw DocxReadError(reason, message);
}

/// Whether the part declares a document type: its prolog (before the first element) holds
/// "<!DOCTYPE".
bool declaresDocumentType(const std::string& content)
{
    std::size_t at = 0;
    while ((at = content.find('<', at)) != std::string::npos) {
        if (content.compare(at, 9, "<!DOCTYPE") == 0) {
            return true;
        }
        const char* close = content.compare(at, 4, "<!--") == 0 ? "-->"
                            : content.compare(at, 2, "<?") == 0 ? "?>"
                                                                : nullptr;
        if (close == nullptr) {
            return false;
        }
        at = content.find(close, at + 2);
    }
    return false;
}

/// Parses `content` with `handler`; every parser failure becomes `DocxReadError`.
void parseWith(const std::string& content, DocxPartHandler& handler)
{
    if (declaresDocumentType(content)) {
        fail(DocxReadError::Reason::NOT_ALLOWED, "A part declares a document type");
    }
    XercesScope scope;
    SecurityManager security;
    security.setEntityExpansionLimit(100);
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    initSaxReader(reader.get(), &security);
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->setLexicalHandler(&handler);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                             "Q7_PROJECT");
    try {
        reader->parse(source);
    } catch (const XmlSecurityError&) {
        fail(DocxReadError::Reason::NOT_ALLOWED, "A part declares a document type");
    } catch (const XmlDepthError& e) {
        fail(DocxReadError::Reason::TOO_DEEP, std::string("A part is too deep: ") + e.what());
    } catch (const SAXParseException& e) {
        fail(DocxReadError::Reason::DAMAGED, "XML error in line " +
                                                 std::to_string(e.getLineNumber()) + ": " +
                                                 toUtf8(e.getMessage()));
    } catch (const XMLException& e) {
        fail(DocxReadError::Reason::DAMAGED, "XML error: " + toUtf8(e.getMessage()));
    }
}

/// Refuses a compound file, the container of Word's documents with a password (an
/// "EncryptedPackage" stream) and of its older binary format, as what it is.
void refuseCompoundFile(std::string_view bytes)
{
    static constexpr std::string_view SIGNATURE("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE) {
        return;
    }
    // Stream names stand in the directory in UTF-16LE.
    static constexpr char ENCRYPTED_PACKAGE[] = "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0";
    if (bytes.find(std::string_view(ENCRYPTED_PACKAGE, sizeof ENCRYPTED_PACKAGE - 1)) !=
        std::string_view::npos) {
        fail(DocxReadError::Reason::ENCRYPTED, "An encrypted package: the document has a password");
    }
    fail(DocxReadError::Reason::OLD_FORMAT, "A compound file, not a zip package");
}

/// The bytes of one part of the package; empty when `required` is false and the part is missing.
std::string readPart(std::istream& in, const Poco::Zip::ZipArchive& archive,
                     const std::string& name, bool required)
{
    const auto header = archive.findHeader(name);
    if (header == archive.headerEnd()) {
        if (required) {
            fail(DocxReadError::Reason::DAMAGED, "Failed to open file " + name);
        }
        return {};
    }
    const std::uint64_t declared = header->second.getUncompressedSize();
    if (declared > DocxReader::MAX_PART_SIZE) {
        fail(DocxReadError::Reason::TOO_LARGE, "Part too large: " + name);
    }
    in.clear();
    Poco::Zip::ZipInputStream zip(in, header->second, true);
    std::string result;
    char buffer[16384];
    while (zip.read(buffer, sizeof(buffer)) || zip.gcount() > 0) {
        result.append(buffer, static_cast<std::size_t>(zip.gcount()));
        // A part that unpacks to more than its header says is stopped there, not at the limit.
        if (result.size() > declared) {
            fail(DocxReadError::Reason::DAMAGED, "Part larger than it declares: " + name);
        }
    }
    if (zip.bad()) {
        fail(DocxReadError::Reason::DAMAGED, "Damaged part: " + name);
    }
    return result;
}

}  // namespace

void DocxStyle::add(CommandEnum command)
{
    m_styleCommands.push_back(std::make_shared<ControlCommand>(command));
}

void DocxStyle::remove(CommandEnum command)
{
    m_styleCommands.remove_if([command](const std::shared_ptr<ControlCommand>& c) {
        return c->getCommandEnum() == command;
    });
}

Q7Document DocxReader::parseDocx(const boost::filesystem::path& path)
{
    return parseDocxContent(readFileContent(path.string()));
}

Q7Document DocxReader::parseDocxContent(const std::string& package)
{
    if (package.size() > MAX_PACKAGE_SIZE) {
        fail(DocxReadError::Reason::TOO_LARGE, "Package too large");
    }
    refuseCompoundFile(package);
    const ZipArchiveCheck::Result checked = ZipArchiveCheck::check(package, MAX_ENTRIES);
    if (checked.verdict == ZipArchiveCheck::Verdict::TOO_MANY_ENTRIES) {
        fail(DocxReadError::Reason::TOO_LARGE, "Too many entries: " + checked.reason);
    }
    if (!checked.ok()) {
        fail(DocxReadError::Reason::DAMAGED, "Not a readable package: " + checked.reason);
    }
    std::string document;
    std::string styles;
    try {
        std::istringstream in(package);
        const Poco::Zip::ZipArchive archive(in);
        styles = readPart(in, archive, "word/styles.xml", false);
        document = readPart(in, archive, "word/document.xml", true);
    } catch (const Poco::Exception& e) {
        fail(DocxReadError::Reason::DAMAGED, "Not a readable package: " + e.displayText());
    } catch (const std::bad_alloc&) {
        fail(DocxReadError::Reason::DAMAGED, "Not a readable package: it declares more than fits");
    }
    std::list<DocxStyle> styleList;
    if (!styles.empty()) {
        styleList = parseStylesXml(styles);
    }
    return parseDocumentXml(document, styleList);
}

std::string DocxReader::readFileContent(const std::string& path)
{
    boost::system::error_code error;
    std::ifstream in(path, std::ios::binary);
    if (!boost::filesystem::is_regular_file(path, error) || !in) {
        fail(DocxReadError::Reason::UNREADABLE, "Failed to open file " + path);
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        fail(DocxReadError::Reason::UNREADABLE, "Failed to open file " + path);
    }
    if (static_cast<std::size_t>(size) > MAX_PACKAGE_SIZE) {
        fail(DocxReadError::Reason::TOO_LARGE, "Package too large: " + path);
    }
    in.seekg(0);
    std::string content(static_cast<std::size_t>(size), '\0');
    if (!in.read(content.data(), size)) {
        fail(DocxReadError::Reason::UNREADABLE, "Failed to open file " + path);
    }
    return content;
}

std::list<DocxStyle> DocxReader::parseStylesXml(const std::string& content)
{
    XercesScope scope;
    DocxStylesHandler handler;
    parseWith(content, handler);
    return handler.getAllStyles();
}

Q7Document DocxReader::parseDocumentXml(const std::string& content,
                                        const std::list<DocxStyle>& styles)
{
    XercesScope scope;
    DocxDocumentHandler handler(styles);
    parseWith(content, handler);
    return handler.getQ7Document();
}
