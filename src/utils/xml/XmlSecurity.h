#pragma once

#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include <atomic>
#include <stdexcept>

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReader;
XERCES_CPP_NAMESPACE_END

/// Raised from inside a parse when a document asks for something a hardened parser refuses (a
/// document type declaration). It leaves the library's `parse` call like any exception a
/// handler throws; the parser stays usable for another parse.
class XmlSecurityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised from inside a parse when elements nest deeper than `XmlSecurity::MAX_ELEMENT_DEPTH`.
/// Like `XmlSecurityError` it leaves the library's `parse` call; the parser stays usable.
class XmlDepthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised from inside a parse whose owner asked it to stop (`HardenedParser::setStopRequest`).
/// Like `XmlSecurityError` it leaves the library's `parse` call; the parser stays usable.
class XmlParseStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The hardening every parser of the program gets, so that an untrusted file cannot reach the
/// network or the file system, nor exhaust memory through entities:
/// - no document type declaration at all: the parse stops at "<!DOCTYPE" with
///   `XmlSecurityError`, before an internal subset is read, so no entity is ever declared
///   (external entities, "billion laughs" and quadratic blow-up all need one);
/// - no external DTD is loaded and the library never opens a system id or location hint by
///   itself (default entity resolution off): whatever the entity resolver does not hand out
///   from memory is not read at all; the resolver decides alone, also for schema grammars;
/// - an entity expansion limit (`ENTITY_EXPANSION_LIMIT`) as a second line of defence;
/// - no XInclude;
/// - elements nest at most `MAX_ELEMENT_DEPTH` levels deep (`HardenedDOMParser`, and SAX handlers
///   through `XmlDepthGuard`): the library resolves each element's prefix by walking the stack
///   of open elements, so a file of a few kilobytes nesting a hundred thousand levels would hold
///   a parse for minutes.
/// Input size is the caller's affair (`XmlLoader` caps it).
///
/// The settings are applied once and survive later setter calls except the same setters:
/// callers that reconfigure a parser must call `harden` again afterwards.
class XmlSecurity {
public:
    XmlSecurity() = delete;

    static constexpr XMLSize_t ENTITY_EXPANSION_LIMIT = 10000;
    /// Far beyond any file the program reads: project files nest about ten levels, Word
    /// documents a few dozen (even tables nested as deep as Word allows stay below it).
    static constexpr int MAX_ELEMENT_DEPTH = 256;

    /// Applies the settings above to a DOM parser (the document type rejection needs
    /// `HardenedDOMParser`). Validation, namespaces and schema processing stay the caller's.
    static void harden(xercesc::AbstractDOMParser& parser);
    /// The same for a SAX (version 1) parser (the document type rejection needs
    /// `HardenedSAXParser`).
    static void harden(xercesc::SAXParser& parser);

    /// Applies the settings above to a SAX2 reader. When the reader has no lexical handler yet,
    /// a shared one is installed that rejects a document type declaration; a caller that sets
    /// its own lexical handler must reject it itself (derive from `HardenedSaxHandler` or call
    /// `rejectDoctype` from `startDTD`). Schema loading from location hints is switched off.
    static void harden(xercesc::SAX2XMLReader& reader);

    /// Throws `XmlSecurityError` for a document type declaration.
    [[noreturn]] static void rejectDoctype();
    /// Throws `XmlDepthError` for elements nested deeper than `limit`.
    [[noreturn]] static void rejectDepth(int limit = MAX_ELEMENT_DEPTH);
};

/// The depth of the open elements of one parse, for the handlers that see every element start
/// and end: `enter` at a start throws `XmlDepthError` past the limit
/// (`XmlSecurity::MAX_ELEMENT_DEPTH` unless set otherwise).
class XmlDepthGuard {
public:
    void enter()
    {
        if (++m_depth > m_limit) {
            XmlSecurity::rejectDepth(m_limit);
        }
    }
    void leave()
    {
        if (m_depth > 0) {
            --m_depth;
        }
    }
    /// At the start of a parse: a parse that was stopped leaves its depth behind.
    void reset() { m_depth = 0; }
    int depth() const { return m_depth; }

    int getLimit() const { return m_limit; }
    /// For a reader whose documents nest deeper by their nature (a code tree written as nested
    /// elements); the library's cost per element grows with the depth, so keep it near need.
    void setLimit(int limit) { m_limit = limit; }

private:
    int m_depth = 0;
    int m_limit = XmlSecurity::MAX_ELEMENT_DEPTH;
};

/// A parser of the library (`XercesDOMParser` or `SAXParser`) hardened at construction
/// (`XmlSecurity::harden`) that stops at a document type declaration with `XmlSecurityError` and
/// at an element nested deeper than `XmlSecurity::MAX_ELEMENT_DEPTH` with `XmlDepthError`. Both
/// kinds stop at the same place of a document, since both see it through the same handler calls.
template <class Parser> class HardenedParser : public Parser {
public:
    HardenedParser() { XmlSecurity::harden(*this); }
    /// With its memory (and that of the documents it builds) from `memory`, which outlives
    /// them.
    explicit HardenedParser(xercesc::MemoryManager* memory) : Parser(nullptr, memory)
    {
        XmlSecurity::harden(*this);
    }

    /// A flag that another thread may raise to end the parse at its next element start with
    /// `XmlParseStopped`; null (the default) for none. Not owned: it must outlive the parses.
    void setStopRequest(const std::atomic<bool>* stop) { m_stop = stop; }

    void startDocument() override
    {
        m_depth.reset();
        Parser::startDocument();
    }
    void startElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override
    {
        if (m_stop != nullptr && m_stop->load(std::memory_order_relaxed)) {
            throw XmlParseStopped("The parse was stopped");
        }
        const int outside = m_depth.depth();
        m_depth.enter();
        Parser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
        // An empty element ("<p/>") has no end of its own: the DOM parser ends it from inside
        // its start (through `endElement` below), the SAX parser reports no end at all.
        if (isEmpty && m_depth.depth() > outside) {
            m_depth.leave();
        }
    }
    void endElement(const xercesc::XMLElementDecl& elemDecl, const unsigned int urlId,
                    const bool isRoot, const XMLCh* const elemPrefix) override
    {
        m_depth.leave();
        Parser::endElement(elemDecl, urlId, isRoot, elemPrefix);
    }

    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const,
                     const bool, const bool) override
    {
        XmlSecurity::rejectDoctype();
    }

    /// The depth from which a parse stops (`XmlSecurity::MAX_ELEMENT_DEPTH` by default).
    int getMaxElementDepth() const { return m_depth.getLimit(); }
    void setMaxElementDepth(int depth) { m_depth.setLimit(depth); }

private:
    XmlDepthGuard m_depth;
    const std::atomic<bool>* m_stop = nullptr;
};

/// The hardened DOM parser: builds the document's tree, whose large blocks of memory are mapped
/// on their own (`MappedBlockMemory`).
class HardenedDOMParser : public HardenedParser<xercesc::XercesDOMParser> {
public:
    HardenedDOMParser();
};

/// The hardened SAX parser: builds nothing; with validation on it serves as a checking scan of
/// its own.
class HardenedSAXParser : public HardenedParser<xercesc::SAXParser> {
public:
    /// The library reports a document type declaration only to a SAX parser with a DTD
    /// handler, and element starts only to one with a document handler: ones that do nothing
    /// are installed, so that the declaration reaches the rejection and every element start
    /// the depth limit and the stop request. A caller's own DTD handler takes its place; its
    /// own document handlers come beside the silent one.
    HardenedSAXParser();
    /// With its memory from `memory`, which outlives it.
    explicit HardenedSAXParser(xercesc::MemoryManager* memory);
    ~HardenedSAXParser() override;
    HardenedSAXParser(const HardenedSAXParser&) = delete;
    HardenedSAXParser& operator=(const HardenedSAXParser&) = delete;
};

/// Base for SAX2 handlers that also serve as the lexical handler: rejects a document type
/// declaration (`startDTD` throws `XmlSecurityError`).
class HardenedSaxHandler : public xercesc::DefaultHandler {
public:
    void startDTD(const XMLCh* const name, const XMLCh* const publicId,
                  const XMLCh* const systemId) override;
};
