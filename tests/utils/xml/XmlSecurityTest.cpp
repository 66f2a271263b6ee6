#include "utils/xml/XmlSecurity.h"

#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <memory>
#include <string>

namespace {

class XmlSecurityTest : public testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { xercesc::XMLPlatformUtils::Terminate(); }

    /// Reads `xml` in place: the text must outlive the source.
    static xercesc::MemBufInputSource source(const std::string& xml)
    {
        return xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                          "test");
    }
};

/// Counts the characters the content handler receives.
class CountingHandler : public HardenedSaxHandler {
public:
    void characters(const XMLCh* const, const XMLSize_t length) override { count += length; }
    std::size_t count = 0;
};

const std::string kPlain = "<a>text</a>";
const std::string kInternalEntity = "<!DOCTYPE a [<!ENTITY l \"ha\">]><a>&l;&l;</a>";
const std::string kExternalEntity =
    "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><a>&x;</a>";

}  // namespace

TEST_F(XmlSecurityTest, DomParserStopsAtADocumentTypeAndStaysUsable)
{
    HardenedDOMParser parser;
    auto hostile = source(kExternalEntity);
    EXPECT_THROW(parser.parse(hostile), XmlSecurityError);
    auto plain = source(kPlain);
    parser.parse(plain);
    EXPECT_EQ(parser.getErrorCount(), 0u);
    ASSERT_NE(parser.getDocument(), nullptr);
    EXPECT_NE(parser.getDocument()->getDocumentElement(), nullptr);
}

TEST_F(XmlSecurityTest, SaxReaderWithoutLexicalHandlerGetsTheGuard)
{
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    XmlSecurity::harden(*reader);
    CountingHandler content;
    reader->setContentHandler(&content);
    auto hostile = source(kExternalEntity);
    EXPECT_THROW(reader->parse(hostile), XmlSecurityError);
    EXPECT_EQ(content.count, 0u);
    auto plain = source(kPlain);
    reader->parse(plain);
    EXPECT_EQ(content.count, 4u);
}

TEST_F(XmlSecurityTest, SaxHandlerThatIsItsOwnLexicalHandlerRejectsTheDocumentType)
{
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    CountingHandler handler;
    reader->setContentHandler(&handler);
    reader->setLexicalHandler(&handler);
    XmlSecurity::harden(*reader);
    EXPECT_EQ(reader->getLexicalHandler(), &handler);
    auto hostile = source(kInternalEntity);
    EXPECT_THROW(reader->parse(hostile), XmlSecurityError);
}
