/*
 * Tests DocxReader on small word-processing documents built in the code and on fixture files.
 * Input goes in as bare XML or as a zip package, the resulting Q7Document is converted to a
 * Document, and describeContent turns that into one line of text the cases compare. In that line
 * "|" stands for a break and "{b:6+4}" for bold from character 6 over 4 characters, where a break
 * counts as one character. The later tests feed damaged, oversized or deeply nested input, which
 * has to be refused with an exception or read completely.
 */
#include "ooxml/DocxReader.h"

#include "import/ImportTestSupport.h"
#include "import/Q7DocumentUtils.h"
#include "support/HostileReaderInputs.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// The declaration that binds the prefix w, put into each root element; without it the w: names
// below would belong to no namespace.
const std::string W = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Goes through q7docToDoc, so the expected texts check that conversion together with the reader.
std::wstring convert(const Q7Document& q7doc)
{
    auto document = std::make_shared<Document>();
    Q7DocumentUtils::q7docToDoc(q7doc, document);
    return describeContent(*document);
}

// Reads a fragment of body XML, wrapped in the root elements it needs. Without style definitions
// the style parser is not called and the reader gets an empty list, as for a document that has no
// styles.
std::wstring readBody(const std::string& body, const std::string& styles = "")
{
    DocxReader reader;
    const auto styleList =
        styles.empty() ? std::list<DocxStyle>()
                       : reader.parseStylesXml("<w:styles " + W + ">" + styles + "</w:styles>");
    return convert(reader.parseDocumentXml(
        "<w:document " + W + "><w:body>" + body + "</w:body></w:document>", styleList));
}

}  // namespace

TEST(DocxReaderTest, RunsStylesAndBreaks)
{
    // "Strong" switches bold off by its value, yet the reader takes the mere element in a style as
    // bold. "Emph" is defined twice and the first definition wins: the expected result is italic,
    // not struck through. "Plain" has formatting only through basedOn, which is not followed.
    const std::string boldPara =
        R"(<w:style w:styleId="Strong"><w:rPr><w:b w:val="0"/></w:rPr></w:style>
        <w:style w:styleId="Plain"><w:basedOn w:val="Strong"/></w:style>
        <w:style w:styleId="Emph"><w:rPr><w:i/></w:rPr></w:style>
        <w:style w:styleId="Emph"><w:rPr><w:strike/></w:rPr></w:style>)";
    struct Case {
        const char* name;
        std::string body;
        std::wstring expected;
    };
    // The empty paragraph between a and b adds no second break. In a run, unlike in a style, the
    // value of w:b counts: "off" and "false" end the bold of the style. In the case of breaks and
    // tabs, the w:tab inside w:tabs defines a tab stop and must not give a tab character; neither
    // the page break nor the closing w:cr shows in the result.
    const Case cases[] = {
        {"paragraphs", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>b</w:t></w:r></w:p>",
         L"a|b"},
        {"style bold with value 0 counts",
         R"(<w:p><w:pPr><w:pStyle w:val="Strong"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>)",
         L"x {b:0+1}"},
        {"direct off ends bold",
         R"(<w:p><w:pPr><w:pStyle w:val="Strong"/></w:pPr><w:r><w:rPr><w:b w:val="off"/></w:rPr><w:t>x</w:t></w:r></w:p>)",
         L"x"},
        {"direct false ends bold",
         R"(<w:p><w:pPr><w:pStyle w:val="Strong"/></w:pPr><w:r><w:rPr><w:b w:val="false"/></w:rPr><w:t>x</w:t></w:r></w:p>)",
         L"x"},
        {"based-on not followed",
         R"(<w:p><w:pPr><w:pStyle w:val="Plain"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>)", L"x"},
        {"character style replaces paragraph style",
         R"(<w:p><w:pPr><w:pStyle w:val="Strong"/></w:pPr><w:r><w:rPr><w:rStyle w:val="Emph"/></w:rPr><w:t>x</w:t></w:r></w:p>)",
         L"x {i:0+1}"},
        {"underline none and double",
         R"(<w:p><w:r><w:rPr><w:u w:val="double"/></w:rPr><w:t>a</w:t></w:r><w:r><w:rPr><w:u w:val="none"/></w:rPr><w:t>b</w:t></w:r></w:p>)",
         L"ab {u:0+1}"},
        {"breaks and tabs",
         R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr><w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:br w:type="page"/><w:tab/><w:t>c</w:t><w:cr/></w:r></w:p>)",
         L"a|b\tc"},
        {"field result only",
         R"(<w:p><w:r><w:instrText>HYPERLINK "x"</w:instrText></w:r><w:hyperlink><w:r><w:t>shown</w:t></w:r></w:hyperlink></w:p>)",
         L"shown"},
        {"two texts in one bold run",
         "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>a</w:t><w:t>b</w:t></w:r><w:r><w:t>c</w:t></w:r></"
         "w:p>",
         L"abc {b:0+2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBody(c.body, boldPara), c.expected);
    }
}

// XML names are told apart by namespace, not by prefix, so the same document is rewritten with
// other bindings and must give the same result each time.
TEST(DocxReaderTest, EveryPrefixOfTheNamespaceReadsTheSame)
{
    const std::string styles =
        R"(<w:styles )" + W +
        R"(><w:style w:type="paragraph" w:styleId="Strong"><w:rPr><w:b/></w:rPr></w:style>)"
        R"(<w:style w:type="character" w:styleId="Emph"><w:rPr><w:i/></w:rPr></w:style></w:styles>)";
    const std::string document =
        R"(<?xml version="1.0" encoding="UTF-8"?><w:document )" + W +
        R"(><w:body><w:p><w:pPr><w:pStyle w:val="Strong"/></w:pPr><w:r><w:t>bold</w:t></w:r>)"
        R"(<w:r><w:rPr><w:b w:val="0"/></w:rPr><w:t xml:space="preserve"> plain </w:t></w:r>)"
        R"(<w:r><w:instrText>PAGE</w:instrText></w:r>)"
        R"(<w:r><w:rPr><w:rStyle w:val="Emph"/><w:u w:val="single"/></w:rPr><w:t>emph</w:t>)"
        R"(<w:br/><w:tab/><w:t>next</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:rPr><w:strike/></w:rPr><w:t>gone</w:t></w:r></w:p></w:body></w:document>)";
    // Each binding as some tool writes it: the usual prefix, a generated one (as Python's
    // ElementTree writes), the default namespace with unqualified attributes (the same library
    // told to use it), and the default namespace for elements beside the prefix for attributes.
    const std::string uri = "\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    // The search goes on behind the inserted text. One rebinding below replaces "xmlns:w=" by a
    // text that contains it again, and a search from the same place would never end.
    const auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> rebind;
    };
    const Case cases[] = {
        {"usual prefix", [](const std::string& xml) { return xml; }},
        {"ns0",
         [&](const std::string& xml) {
             // The first replacement leaves the declaration alone, since "xmlns:w=" has no colon
             // after the w; the second one renames it.
             return replaceAll(replaceAll(xml, "w:", "ns0:"), "xmlns:w=", "xmlns:ns0=");
         }},
        {"default namespace",
         [&](const std::string& xml) {
             // A default namespace does not apply to attributes, so here w:val becomes a plain val
             // in no namespace, and the reader has to accept it beside the qualified one.
             std::string result = replaceAll(replaceAll(xml, "<w:", "<"), "</w:", "</");
             return replaceAll(replaceAll(result, " w:", " "), "xmlns:w=", "xmlns=");
         }},
        {"default namespace, prefixed attributes",
         [&](const std::string& xml) {
             // Only the tags lose their prefix. The attributes keep theirs, so the namespace is
             // declared twice, once as the default and once for w.
             const std::string result = replaceAll(replaceAll(xml, "<w:", "<"), "</w:", "</");
             return replaceAll(result, "xmlns:w=", "xmlns=" + uri + " xmlns:w=");
         }},
        // Saved as "Strict Open XML Document".
        {"strict namespace",
         [&](const std::string& xml) {
             return replaceAll(xml, "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                               "http://purl.oclc.org/ooxml/wordprocessingml/main");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parts are rebound alike: the bold of "Strong" and the italic of "Emph" come from
        // the styles part, so a binding missed there would lose them. Italic covers 11+10 because
        // "emph", the break, the tab and "next" are 4 + 1 + 1 + 4 characters.
        const std::string package = zipPackage(
            {{"word/document.xml", c.rebind(document)}, {"word/styles.xml", c.rebind(styles)}});
        EXPECT_EQ(convert(DocxReader().parseDocxContent(package)),
                  L"bold plain emph|\tnext|gone {b:0+4} {i:11+10} {u:11+10} {s:22+4}");
    }
    // The usual prefix bound to another namespace names no element of a word-processing
    // document.
    const std::string foreign =
        replaceAll(document, "schemas.openxmlformats.org/wordprocessingml", "example.org/other");
    // No element matches, which gives an empty document and not an exception.
    EXPECT_EQ(convert(DocxReader().parseDocumentXml(foreign, {})), L"");
}

// Inserted and moved-to text stays, deleted and moved-from text goes, together with the tabs and
// breaks in it.
TEST(DocxReaderTest, TrackedChangesGiveTheTextAsItWouldBeAccepted)
{
    struct Case {
        const char* name;
        std::string body;
        std::wstring expected;
    };
    // The range marks are empty elements around the move and add nothing; only the text inside
    // w:moveFrom is left out.
    const std::string moveFrom =
        R"(<w:moveFromRangeStart w:id="1" w:name="move1"/><w:moveFrom w:id="2" w:author="A">)"
        R"(<w:r><w:t xml:space="preserve">moved </w:t></w:r></w:moveFrom>)"
        R"(<w:moveFromRangeEnd w:id="1"/>)";
    const std::string moveTo =
        R"(<w:moveToRangeStart w:id="3" w:name="move1"/><w:moveTo w:id="4" w:author="A">)"
        R"(<w:r><w:t xml:space="preserve">moved </w:t></w:r></w:moveTo>)"
        R"(<w:moveToRangeEnd w:id="3"/>)";
    // A w:moveFrom in the properties of a paragraph concerns its end, so that paragraph goes
    // without leaving a break: the result starts with "middle", not with "|". A w:del in the
    // properties of a run does not drop the run, whose tab and "y" remain.
    const Case cases[] = {
        {"insertion and deletion",
         R"(<w:p><w:r><w:t>a</w:t></w:r><w:ins w:id="1" w:author="A"><w:r><w:t>b</w:t></w:r></w:ins>)"
         R"(<w:del w:id="2" w:author="A"><w:r><w:delText>c</w:delText></w:r></w:del></w:p>)",
         L"ab"},
        {"move within a paragraph",
         "<w:p>" + moveFrom + "<w:r><w:t xml:space=\"preserve\">stays </w:t></w:r>" + moveTo +
             "</w:p>",
         L"stays moved "},
        {"move to another paragraph",
         "<w:p>" + moveFrom + "<w:r><w:t>one</w:t></w:r></w:p><w:p>" + moveTo +
             "<w:r><w:t>two</w:t></w:r></w:p>",
         L"one|moved two"},
        {"a moved paragraph with its end",
         R"(<w:p><w:pPr><w:rPr><w:moveFrom w:id="5" w:author="A"/></w:rPr></w:pPr>)" + moveFrom +
             R"(</w:p><w:p><w:r><w:t>middle</w:t></w:r></w:p><w:p><w:pPr><w:rPr>)"
             R"(<w:moveTo w:id="6" w:author="A"/></w:rPr></w:pPr>)" +
             moveTo + "</w:p>",
         L"middle|moved "},
        {"a tab and a break moved along",
         R"(<w:p><w:moveFrom w:id="2" w:author="A"><w:r><w:tab/><w:t>x</w:t><w:br/></w:r>)"
         R"(</w:moveFrom><w:r><w:t>y</w:t></w:r></w:p>)",
         L"y"},
        {"a tab and a break deleted with their text",
         R"(<w:p><w:del w:id="2" w:author="A"><w:r><w:tab/><w:delText>x</w:delText><w:br/>)"
         R"(</w:r></w:del><w:r><w:rPr><w:del w:id="3" w:author="A"/></w:rPr><w:tab/>)"
         R"(<w:t>y</w:t></w:r></w:p>)",
         L"\ty"},
    };
    // One reader serves all packages of the loop, so anything it kept from one document would show
    // in the next.
    DocxReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBody(c.body), c.expected);
        // The same as a whole package, as a Word document holds it.
        EXPECT_EQ(convert(reader.parseDocxContent(HostileReaderInputs::docx(c.body))), c.expected);
    }
}

TEST(DocxReaderTest, FixturesWrittenByOtherPrograms)
{
    DocxReader reader;
    // The offsets run through the whole text, breaks included: "bold" starts at 6 in the first
    // line, and the 18 characters of the heading start at 89, after lines of 30, 8, 18 and 29
    // characters with a break behind each.
    EXPECT_EQ(convert(reader.parseDocx(importFixture("formatting.docx"))),
              L"Plain bold italic under strike|line one|line two\tafter tab|Special: \u00fc\u00df "
              L"\u20ac \u201cquoted\u201d \u2013 \u0416 \u65e5\u672c|Heading style text|not bold"
              L" {b:6+4} {b:89+18} {i:11+6} {u:18+5} {s:24+6}");
    EXPECT_EQ(convert(reader.parseDocx(importFixture("transcript.docx"))),
              L"Interviewer: [00:00:05] Wie geht es Ihnen?|Anna: [00:00:09] Gut, danke.|"
              L"Interviewer: [00:00:14] Erz\u00e4hlen Sie.");
    // The same transcript, but with the word "danke" in bold: it starts at 65, as the first line
    // and its break take 43 characters and "Anna: [00:00:09] Gut, " another 22.
    EXPECT_EQ(convert(reader.parseDocx(importFixture("transcript-pandoc.docx"))),
              L"Interviewer: [00:00:05] Wie geht es Ihnen?|Anna: [00:00:09] Gut, danke.|"
              L"Interviewer: [00:00:14] Erz\u00e4hlen Sie. {b:65+5}");
}

TEST(DocxReaderTest, HostilePackagesFail)
{
    const std::string doc =
        "<w:document " + W + "><w:body><w:p><w:r><w:t>ok</w:t></w:r></w:p></w:body></w:document>";
    DocxReader reader;
    // A package without a styles part is still read; only word/document.xml is required, as the
    // missing one below shows.
    EXPECT_EQ(convert(reader.parseDocxContent(zipPackage({{"word/document.xml", doc}}))), L"ok");
    // Entry names that leave a folder are never used as paths: the package is read in memory.
    EXPECT_EQ(convert(reader.parseDocx(importFixture("evil-entry.docx"))), L"ok");
    EXPECT_FALSE(boost::filesystem::exists("/tmp/q7_evil_absolute.txt"));
    EXPECT_THROW(reader.parseDocxContent(zipPackage({{"word/other.xml", doc}})),
                 std::runtime_error);
    EXPECT_THROW(reader.parseDocxContent("not a zip"), std::runtime_error);
    EXPECT_THROW(reader.parseDocxContent(zipPackage({{"word/document.xml", "<w:document"}})),
                 std::runtime_error);
    const std::string bomb(DocxReader::MAX_PART_SIZE + 1, ' ');
    EXPECT_THROW(reader.parseDocxContent(zipPackage({{"word/document.xml", bomb}})),
                 std::runtime_error);
    TempDir dir;
    // An external entity that names a file outside the package. The file really exists, so its
    // text would appear if the reader resolved the entity.
    const std::string external =
        R"(<!DOCTYPE d [<!ENTITY x SYSTEM "file://)" +
        dir.writeFile("secret.txt", "SECRET").string() + R"(">]>)" + "<w:document " + W +
        "><w:body><w:p><w:r><w:t>&x;</w:t></w:r></w:p></w:body></w:document>";
    std::wstring read;
    // Refusing the document and reading it without the entity are both accepted. After an
    // exception the text stays empty and the check below holds.
    try {
        read = convert(reader.parseDocumentXml(external, {}));
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(read.find(L"SECRET"), std::wstring::npos);
    // Each level repeats the one before it ten times: a gives 10 characters, b 100, c 1000 and d
    // 10,000, so the eight references stand for 80,000. The reader has to refuse such a document,
    // not expand it.
    const std::string laughs =
        R"(<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>)"
        "<w:document " +
        W +
        "><w:body><w:p><w:r><w:t>&d;&d;&d;&d;&d;&d;&d;&d;</w:t></w:r></w:p></w:body></w:document>";
    EXPECT_THROW(reader.parseDocumentXml(laughs, {}), std::runtime_error);
}

// Goes beyond the fact of a failure: a refused package must give the right reason, and input that
// is only unusual must still be read whole. A password-protected document and an old Word file
// share the same container, so the reason depends on what is inside it.
TEST(DocxReaderTest, PathologicalPackagesAreRefusedWithTheirReasonOrReadWhole)
{
    using Reason = DocxReadError::Reason;
    namespace In = HostileReaderInputs;
    const std::string plain =
        "<w:document " + W + "><w:body><w:p><w:r><w:t>ok</w:t></w:r></w:p></w:body></w:document>";
    // The part holds a complete document followed by 1 MiB of blanks, which XML allows after the
    // root element, but declares only the length of the document. Stopping at the declared size
    // would give a readable "ok", so the mismatch itself has to be noticed. The size must be
    // changed before the table below copies the package.
    std::string lying = zipPackage({{"word/document.xml", plain + std::string(1 << 20, ' ')}});
    In::declareSize(lying, "word/document.xml", static_cast<std::uint32_t>(plain.size()));
    // Without a value in refused, the package has to be readable and give the text in read;
    // otherwise read is not looked at.
    struct Case {
        const char* name;
        std::string package;
        std::optional<Reason> refused;
        std::wstring read;
    };
    // Document, body and paragraph stand above the runs, the text below them: 252 runs bring
    // the text to the limit of 256 levels.
    const Case cases[] = {
        {"runs nested to the limit", In::docxNestingRuns(252), std::nullopt, L"deep"},
        {"one level more", In::docxNestingRuns(253), Reason::TOO_DEEP, L""},
        {"200000 nested runs", In::docxNestingRuns(200000), Reason::TOO_DEEP, L""},
        {"UTF-16", In::docxUtf16(false), std::nullopt, L"wide"},
        {"UTF-16 with a document type", In::docxUtf16(true), Reason::NOT_ALLOWED, L""},
        {"password", In::compoundFile(true), Reason::ENCRYPTED, L""},
        {"Word 97-2003", In::compoundFile(false), Reason::OLD_FORMAT, L""},
        {"part larger than it declares", lying, Reason::DAMAGED, L""},
        {"sizes after the data", zipPackage({{"word/document.xml", plain}}, false), std::nullopt,
         L"ok"},
        // Empty elements give their level back.
        {"thousands of empty elements, then the limit",
         In::docx(In::repeated("<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:p>", 3000) + "<w:p>" +
                  In::repeated("<w:r>", 252) + "<w:t>deep</w:t>" + In::repeated("</w:r>", 252) +
                  "</w:p>"),
         std::nullopt, L"|deep"},
    };
    // In the last case, 3000 paragraphs whose w:jc did not give back its level would pass the
    // limit of 256 long before the nested runs. Their empty lines shrink to the single "|" before
    // "deep".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const std::wstring read = convert(DocxReader().parseDocxContent(c.package));
            EXPECT_FALSE(c.refused) << "read as " << wxString(read).utf8_string();
            EXPECT_EQ(read, c.read);
        } catch (const DocxReadError& e) {
            // Has to be an ASSERT: it leaves the test before the next line reads an optional
            // without a value. Other types of exception are not caught here and fail the test.
            ASSERT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.getReason(), *c.refused) << e.what();
        }
    }
}

// Style lookup must stay correct with very many styles: a paragraph whose style was not found
// would lack its bold and lower the count by one.
TEST(DocxReaderTest, EachOfTwentyThousandStylesIsFoundByItsId)
{
    // Has to be a constant: the braces in std::size_t{count} reject a conversion from a signed int
    // unless the compiler can see that the value fits.
    constexpr int count = 20000;
    auto document = std::make_shared<Document>();
    Q7DocumentUtils::q7docToDoc(
        DocxReader().parseDocxContent(HostileReaderInputs::docxWithManyStyles(count)), document);
    const std::wstring described = describeContent(*document);
    // Every paragraph's "x" is bold through its own style.
    std::size_t bold = 0;
    // Counts the bold spans in the description. Moving on by one character is enough, as "{b:"
    // cannot overlap itself.
    for (std::size_t at = described.find(L"{b:"); at != std::wstring::npos;
         at = described.find(L"{b:", at + 1)) {
        ++bold;
    }
    EXPECT_EQ(bold, std::size_t{count});
}
