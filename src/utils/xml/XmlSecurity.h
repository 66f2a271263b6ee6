#pragma once

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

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

/// The hardening every parser of the program gets, so that an untrusted file cannot reach the
/// network or the file system, nor exhaust memory through entities:
/// - no document type declaration at all: the parse stops at "<!DOCTYPE" with
///   `XmlSecurityError`, before an internal subset is read, so no entity is ever declared
///   (external entities, "billion laughs" and quadratic blow-up all need one);
/// - no external DTD is loaded and the library never opens a system id or location hint by
///   itself (default entity resolution off): whatever the entity resolver does not hand out
///   from memory is not read at all; the resolver decides alone, also for schema grammars;
/// - an entity expansion limit (`ENTITY_EXPANSION_LIMIT`) as a second line of defence;
/// - no XInclude.
/// Input size is the caller's affair (`XmlLoader` caps it).
///
/// The settings are applied once and survive later setter calls except the same setters:
/// callers that reconfigure a parser must call `harden` again afterwards.
class XmlSecurity {
public:
    XmlSecurity() = delete;

    static constexpr XMLSize_t ENTITY_EXPANSION_LIMIT = 10000;

    /// Applies the settings above to a DOM parser (the document type rejection needs
    /// `HardenedDOMParser`). Validation, namespaces and schema processing stay the caller's.
    static void harden(xercesc::AbstractDOMParser& parser);

    /// Applies the settings above to a SAX2 reader. When the reader has no lexical handler yet,
    /// a shared one is installed that rejects a document type declaration; a caller that sets
    /// its own lexical handler must reject it itself (derive from `HardenedSaxHandler` or call
    /// `rejectDoctype` from `startDTD`). Schema loading from location hints is switched off.
    static void harden(xercesc::SAX2XMLReader& reader);

    /// Throws `XmlSecurityError` for a document type declaration.
    [[noreturn]] static void rejectDoctype();
};

/// A `XercesDOMParser` hardened at construction (`XmlSecurity::harden`) that stops at a
/// document type declaration with `XmlSecurityError`.
class HardenedDOMParser : public xercesc::XercesDOMParser {
public:
    HardenedDOMParser();

    void doctypeDecl(const xercesc::DTDElementDecl& elemDecl, const XMLCh* const publicId,
                     const XMLCh* const systemId, const bool hasIntSubset,
                     const bool hasExtSubset) override;
};

/// Base for SAX2 handlers that also serve as the lexical handler: rejects a document type
/// declaration (`startDTD` throws `XmlSecurityError`).
class HardenedSaxHandler : public xercesc::DefaultHandler {
public:
    void startDTD(const XMLCh* const name, const XMLCh* const publicId,
                  const XMLCh* const systemId) override;
};
