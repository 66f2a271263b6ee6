/*
 * Checks that the hardened Xerces parsers end a parse with an exception on a document type, on
 * elements nested too deep and on a raised stop request. After a refusal the same parser is
 * usually given a plain document, to show that nothing of the stopped parse is left behind. Inputs
 * are strings wrapped by source, which does not copy them. The depth cases live in one template,
 * so that the DOM and the SAX parser face the same documents.
 */
#include "utils/xml/XmlSecurity.h"

#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace {

// The members are public because checkDepthLimit, a free function, builds its inputs with source
// too.
class XmlSecurityTest : public testing::Test {
public:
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
    // A parser may deliver one text in several pieces, so the lengths are added up.
    void characters(const XMLCh* const, const XMLSize_t length) override { count += length; }
    std::size_t count = 0;
};

const std::string kPlain = "<a>text</a>";
// This one refers to nothing outside itself, so a refusal must come from the document type and not
// from a failed attempt to load something.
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
    // The count has to be that of the second parse alone, with nothing carried over from the
    // refused one.
    EXPECT_EQ(parser.getErrorCount(), 0u);
    // Stops the test here if there is no document, because the next line dereferences it.
    ASSERT_NE(parser.getDocument(), nullptr);
    EXPECT_NE(parser.getDocument()->getDocumentElement(), nullptr);
}

TEST_F(XmlSecurityTest, SaxParserStopsAtADocumentTypeWithOrWithoutHandlersAndStaysUsable)
{
    // The strings are copies held by the initializer list, which lives as long as the loop, so the
    // source may read them in place.
    for (const std::string& hostileXml : {kExternalEntity, kInternalEntity}) {
        SCOPED_TRACE(hostileXml);
        HardenedSAXParser parser;
        auto hostile = source(hostileXml);
        EXPECT_THROW(parser.parse(hostile), XmlSecurityError);
        auto plain = source(kPlain);
        parser.parse(plain);
        EXPECT_EQ(parser.getErrorCount(), 0u);
    }
}

TEST_F(XmlSecurityTest, SaxReaderWithoutLexicalHandlerGetsTheGuard)
{
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    // No lexical handler is set at this point, so harden has to supply the one that notices the
    // document type.
    XmlSecurity::harden(*reader);
    CountingHandler content;
    reader->setContentHandler(&content);
    auto hostile = source(kExternalEntity);
    EXPECT_THROW(reader->parse(hostile), XmlSecurityError);
    // The refusal comes before any character data is delivered.
    EXPECT_EQ(content.count, 0u);
    auto plain = source(kPlain);
    reader->parse(plain);
    // The four characters of "text", counted from zero.
    EXPECT_EQ(content.count, 4u);
}

TEST_F(XmlSecurityTest, SaxHandlerThatIsItsOwnLexicalHandlerRejectsTheDocumentType)
{
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    CountingHandler handler;
    reader->setContentHandler(&handler);
    // Set before harden, which must leave it in place: the handler refuses the document type
    // itself through its base class.
    reader->setLexicalHandler(&handler);
    XmlSecurity::harden(*reader);
    EXPECT_EQ(reader->getLexicalHandler(), &handler);
    auto hostile = source(kInternalEntity);
    EXPECT_THROW(reader->parse(hostile), XmlSecurityError);
}

namespace {

/// Parses every case with the parser and checks the refusals; a parse stopped by the limit
/// leaves no depth behind for the next one.
template <class Parser> void checkDepthLimit(Parser& parser)
{
    // Wraps `inner` in `depth` elements: a depth of 2 around x gives <a><a>x</a></a>.
    const auto nested = [](int depth, const std::string& inner = "") {
        std::string xml;
        for (int i = 0; i < depth; ++i) {
            xml += "<a>";
        }
        xml += inner;
        for (int i = 0; i < depth; ++i) {
            xml += "</a>";
        }
        return xml;
    };
    std::string siblings;
    // Three elements a turn, 60 times the limit in total: an empty tag, a start and end pair, and
    // an empty tag with an attribute. If one of these forms kept its level, the depth would soon
    // pass the limit.
    for (int i = 0; i < 20 * XmlSecurity::MAX_ELEMENT_DEPTH; ++i) {
        siblings += "<e/><f></f><g a=\"1\"/>";
    }
    struct Case {
        const char* name;
        std::string xml;
        bool refused;
    };
    // The limit itself is still allowed. The r element takes one level, so limit - 1 levels inside
    // it reach the limit exactly, and as many levels as the limit go one beyond. Likewise the
    // siblings inside limit - 1 levels stand at the limit.
    const Case cases[] = {
        {"at the limit", nested(XmlSecurity::MAX_ELEMENT_DEPTH), false},
        {"one level more", nested(XmlSecurity::MAX_ELEMENT_DEPTH + 1), true},
        {"a hundred thousand levels", nested(100000), true},
        // Closed elements, empty ones too, give their level back.
        {"thousands of siblings one below the limit",
         nested(XmlSecurity::MAX_ELEMENT_DEPTH - 1, siblings), false},
        {"thousands of empty elements, then the limit",
         "<r>" + siblings + nested(XmlSecurity::MAX_ELEMENT_DEPTH - 1) + "</r>", false},
        {"thousands of empty elements, then one level more",
         "<r>" + siblings + nested(XmlSecurity::MAX_ELEMENT_DEPTH) + "</r>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = XmlSecurityTest::source(c.xml);
        if (c.refused) {
            EXPECT_THROW(parser.parse(input), XmlDepthError);
        } else {
            EXPECT_NO_THROW(parser.parse(input));
            EXPECT_EQ(parser.getErrorCount(), 0u);
        }
        // Parsed after accepted cases as well as refused ones, on the same parser.
        auto plain = XmlSecurityTest::source(kPlain);
        EXPECT_NO_THROW(parser.parse(plain));
        EXPECT_EQ(parser.getErrorCount(), 0u);
    }
}

}  // namespace

TEST_F(XmlSecurityTest, BothParsersRefuseElementsNestedBeyondTheLimitAndStayUsable)
{
    {
        SCOPED_TRACE("DOM");
        HardenedDOMParser parser;
        checkDepthLimit(parser);
        // The last parse in checkDepthLimit was the plain document, so that is the one found here.
        ASSERT_NE(parser.getDocument(), nullptr);
        EXPECT_NE(parser.getDocument()->getDocumentElement(), nullptr);
    }
    {
        // The SAX parser reports no end for an empty element.
        SCOPED_TRACE("SAX");
        HardenedSAXParser parser;
        checkDepthLimit(parser);
    }
}

TEST_F(XmlSecurityTest, AParserTakesTheDepthItIsGiven)
{
    std::string deep;
    for (int i = 0; i < 1000; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 1000; ++i) {
        deep += "</a>";
    }
    HardenedSAXParser parser;
    auto refused = source(deep);
    // 1000 levels are more than a new parser accepts.
    EXPECT_THROW(parser.parse(refused), XmlDepthError);
    // The given depth is inclusive: the same 1000 levels now pass.
    parser.setMaxElementDepth(1000);
    auto taken = source(deep);
    EXPECT_NO_THROW(parser.parse(taken));
    EXPECT_EQ(parser.getErrorCount(), 0u);
}

// A SAX parser with no handler of its own (a scan that only checks the grammar) sees every
// element start: too deep a document and a raised stop request end it as they end the others.
TEST_F(XmlSecurityTest, ASaxParserWithoutHandlersStopsForDepthAndWhenAskedToAndStaysUsable)
{
    std::string deep;
    // The <= makes one level more than the limit, the smallest depth that is refused.
    for (int i = 0; i <= XmlSecurity::MAX_ELEMENT_DEPTH; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i <= XmlSecurity::MAX_ELEMENT_DEPTH; ++i) {
        deep += "</a>";
    }
    // Declared before the parser, which is given its address, so that the flag outlives it.
    std::atomic<bool> stop{false};
    HardenedSAXParser parser;
    parser.setStopRequest(&stop);
    auto tooDeep = source(deep);
    // The flag is still down, so only the depth can end this parse.
    EXPECT_THROW(parser.parse(tooDeep), XmlDepthError);
    auto plain = source(kPlain);
    parser.parse(plain);
    EXPECT_EQ(parser.getErrorCount(), 0u);
    stop = true;
    // This document was accepted a moment ago, so only the flag can be the reason for the
    // exception.
    auto stopped = source(kPlain);
    EXPECT_THROW(parser.parse(stopped), XmlParseStopped);
    // With the flag lowered the parser reads on, so a stop request is not remembered from one
    // parse to the next.
    stop = false;
    auto again = source(kPlain);
    parser.parse(again);
    EXPECT_EQ(parser.getErrorCount(), 0u);
}
