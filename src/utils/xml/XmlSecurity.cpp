#include "utils/xml/XmlSecurity.h"

#include "utils/xml/MappedBlockMemory.h"

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <string>

namespace {

class LimitedSecurityManager : public xercesc::SecurityManager {
public:
    LimitedSecurityManager() { setEntityExpansionLimit(XmlSecurity::ENTITY_EXPANSION_LIMIT); }
};

/// Shared by every parser: the library only reads the limit.
xercesc::SecurityManager& securityManager()
{
    static LimitedSecurityManager manager;
    return manager;
}

/// Shared by every SAX parser: it holds no state.
xercesc::HandlerBase& silentDtdHandler()
{
    static xercesc::HandlerBase handler;
    return handler;
}

/// Takes every document event and does nothing with it. The SAX parser passes the events of the
/// document's scan through its own handler methods only while it has a handler to pass them to;
/// this one keeps them coming, so that the depth guard sees every element of a parser that was
/// given no handler (a checking scan).
class SilentDocumentHandler : public xercesc::XMLDocumentHandler {
public:
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const xercesc::XMLElementDecl&, const unsigned int, const bool,
                    const XMLCh* const) override
    {
    }
    void endEntityReference(const xercesc::XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const xercesc::XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>&, const XMLSize_t, const bool,
                      const bool) override
    {
    }
    void startEntityReference(const xercesc::XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                 const XMLCh* const) override
    {
    }
};

SilentDocumentHandler& silentDocumentHandler()
{
    static SilentDocumentHandler handler;
    return handler;
}

HardenedSaxHandler& doctypeGuard()
{
    static HardenedSaxHandler guard;
    return guard;
}

}  // namespace

void XmlSecurity::harden(xercesc::AbstractDOMParser& parser)
{
    parser.setDisableDefaultEntityResolution(true);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDoXInclude(false);
    parser.setSecurityManager(&securityManager());
}

void XmlSecurity::harden(xercesc::SAXParser& parser)
{
    parser.setDisableDefaultEntityResolution(true);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setSecurityManager(&securityManager());
}

void XmlSecurity::harden(xercesc::SAX2XMLReader& reader)
{
    using xercesc::XMLUni;
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader.setFeature(XMLUni::fgXercesSkipDTDValidation, true);
    reader.setFeature(XMLUni::fgXercesLoadSchema, false);
    reader.setProperty(XMLUni::fgXercesSecurityManager, &securityManager());
    if (reader.getLexicalHandler() == nullptr) {
        reader.setLexicalHandler(&doctypeGuard());
    }
}

HardenedSAXParser::HardenedSAXParser()
{
    setDTDHandler(&silentDtdHandler());
    // A parser that only checks (no handler of its own) would see no element start: neither
    // the depth limit nor a stop request would stop it.
    installAdvDocHandler(&silentDocumentHandler());
}

HardenedSAXParser::HardenedSAXParser(xercesc::MemoryManager* memory)
    : HardenedParser<xercesc::SAXParser>(memory)
{
    setDTDHandler(&silentDtdHandler());
    installAdvDocHandler(&silentDocumentHandler());
}

HardenedSAXParser::~HardenedSAXParser()
{
    removeAdvDocHandler(&silentDocumentHandler());
}

void XmlSecurity::rejectDoctype()
{
    throw XmlSecurityError("Document type declarations are not allowed");
}

void XmlSecurity::rejectDepth(int limit)
{
    throw XmlDepthError("Elements are nested more than " + std::to_string(limit) + " levels deep");
}

void HardenedSaxHandler::startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const)
{
    XmlSecurity::rejectDoctype();
}

HardenedDOMParser::HardenedDOMParser() : HardenedParser(&MappedBlockMemory::get())
{
}
