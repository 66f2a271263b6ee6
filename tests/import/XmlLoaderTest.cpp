/*
 * Checks how XmlLoader gets from bytes to a tree: it replaces forbidden characters, refuses some
 * input outright, validates against the built-in grammars, and records the kind and place of a
 * failure. Most inputs are a valid project put together from kHead and kTail and altered in one
 * spot. The later tests run the same XML through differently configured loaders, with one full
 * parse, with keys checked aside or with a compact tree, and demand equal results. Released trees
 * are freed by a worker whose bookkeeping is shared by all loaders, so those tests wait for it
 * before they count.
 */
#include "import/XmlLoader.h"

#include "import/ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/RefiProjectLoader.h"
#include "import/RefiTestSupport.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"
#include "utils/ProgramEnd.h"
#include "utils/QuitState.h"
#include "utils/xml/XmlTree.h"
#include "utils/xml/XmlUtils.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>
#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
    "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion>"
    "<q7:persons/><q7:metaInfos/><q7:texts>";
const char kTail[] =
    "</q7:texts><q7:dialogs/><q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\"/></q7:codes>"
    "<q7:groups/></q7:project>";

/// A valid project with one text whose only paragraph holds `paragraph` (raw bytes) and whose
/// title is `title`.
std::string projectWith(const std::string& paragraph, const std::string& title = "T")
{
    // Nothing is escaped here. Markup in the arguments becomes markup in the file, which the tests
    // use for character references and for paragraphs nested in the paragraph.
    return std::string(kHead) + "<q7:text id=\"t_0\" title=\"" + title + "\"><q7:content><q7:p>" +
           paragraph + "</q7:p></q7:content></q7:text>" + kTail;
}

std::string paragraphText(XmlLoader& loader)
{
    xercesc::DOMElement* p = loader.getElement("/q7:project/q7:texts/q7:text/q7:content/q7:p");
    return p != nullptr ? XmlUtils::xmlCh2Str(p->getTextContent()) : std::string("<none>");
}

// The resolver is declared before the loader because the loader's initialiser takes it. Members
// are destroyed in reverse order, so the resolver also outlives the loader.
class XmlLoaderTest : public XmlTest {
protected:
    Q7SchemaResolver m_resolver;
    XmlLoader m_loader{m_resolver};
    XmlLogCapture m_log;
    TempDir m_dir;
};

}  // namespace

TEST_F(XmlLoaderTest, ForbiddenCharactersInTheFileBecomeSpacesAndKeepPositions)
{
    struct Case {
        const char* name;
        std::string raw;
        std::string loaded;
    };
    // One character becomes one space, however many bytes it takes: U+FFFE and the encoded
    // surrogate U+D800 have three bytes each and still leave a single space. Positions counted in
    // characters therefore stay right. In the second case the two controls in a row give two
    // spaces, "a b  c". Tab, line feed, private use characters and U+FFFD are allowed in XML and
    // pass unchanged.
    const Case cases[] = {
        {"form feed and vertical tab",
         "a\x0c"
         "b\x0b"
         "c",
         "a b c"},
        {"NUL and other controls",
         std::string("a\0b\x01\x1f"
                     "c",
                     6),
         "a b  c"},
        {"U+FFFE and U+FFFF",
         "a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF",
         "a b "},
        {"encoded surrogate",
         "a\xED\xA0\x80"
         "b",
         "a b"},
        {"tab, line feed, private use and U+FFFD stay", "a\tb\nc\xEF\x96\xB5\xEF\xBF\xBD",
         "a\tb\nc\xEF\x96\xB5\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q7SchemaResolver resolver;
        XmlLoader loader(resolver);
        ASSERT_TRUE(loader.importFile(m_dir.writeFile("p.q7project", projectWith(c.raw)), true));
        EXPECT_EQ(paragraphText(loader), c.loaded);
    }
}

TEST_F(XmlLoaderTest, FileContentKeepsLineEndsAndTabsByteForByte)
{
    // Read without parsing, the CR LF pair is still there, since joining it to one line feed is
    // the XML parser's work. Only the form feed is replaced.
    const auto path = m_dir.writeFile("raw.xml", "<a>\r\n\t\x0c</a>");
    EXPECT_EQ(m_loader.loadFileContent(path), "<a>\r\n\t </a>");
}

TEST_F(XmlLoaderTest, ForbiddenCharacterAsReferenceFailsValidation)
{
    // "&#12;" is a form feed written in plain ASCII. The replacement works on the bytes of the
    // file and finds nothing to change, so the parser meets the reference, which XML 1.0 forbids,
    // and the import fails.
    EXPECT_FALSE(
        m_loader.importFile(m_dir.writeFile("ref.q7project", projectWith("a&#12;b")), true));
    EXPECT_TRUE(m_log.contains("Validation of XML file"));
    EXPECT_TRUE(m_log.contains("Validation of XML failed."));
    EXPECT_EQ(m_loader.getRootElement(), nullptr);
}

TEST_F(XmlLoaderTest, UnreadableOrBrokenFilesFail)
{
    struct Case {
        const char* name;
        std::string content;
        const char* logged;
    };
    // Each case has to fail as a validation error: with no content, with a tag cut off, with a
    // known namespace but no schema location, and with a namespace that has no built-in grammar
    // and points to a server instead.
    const Case cases[] = {
        {"empty file", "", "Validation of XML failed."},
        {"not well-formed", "<q7:project", "Validation of XML failed."},
        {"no schema location hint", "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\"/>",
         "Validation of XML failed."},
        {"namespace without a built-in grammar, hint on a web server",
         "<x:project xmlns:x=\"http://unknown.invalid/ns\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:schemaLocation=\"http://unknown.invalid/ns http://127.0.0.1:9/x.xsd\"/>",
         "Validation of XML failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q7SchemaResolver resolver;
        XmlLoader loader(resolver);
        // All loaders log into the same capture. Without this, the line logged by the previous
        // case would satisfy the check.
        m_log.entries.clear();
        EXPECT_FALSE(loader.importFile(m_dir.writeFile("broken.xml", c.content), true));
        EXPECT_TRUE(m_log.contains(c.logged));
        EXPECT_EQ(loader.getRootElement(), nullptr);
    }
    // A file that cannot be opened fails before any parsing and logs a different line from the
    // cases above.
    EXPECT_FALSE(m_loader.importFile(m_dir / "missing.q7project", true));
    EXPECT_TRUE(m_log.contains("Failed to read XML file: "));
}

TEST_F(XmlLoaderTest, ValidationFollowsTheNamespaceWhateverTheHintNames)
{
    ASSERT_TRUE(m_loader.importFile(v3DataDir() / "beyond-writer.q7project", true));
    Q7SchemaResolver resolver;
    XmlLoader other(resolver);
    ASSERT_TRUE(other.importFile(v3DataDir() / "other-prefix.q7project", true));
}

TEST_F(XmlLoaderTest, GetElementTakesAbsolutePathsFromTheDocument)
{
    ASSERT_TRUE(m_loader.importFile(v3DataDir() / "full.q7project", true));
    xercesc::DOMElement* texts = m_loader.getElement("/q7:project/q7:texts");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(XmlUtils::xmlCh2Str(texts->getLocalName()), "texts");
    // The path starts with a slash and is resolved from the document, although an element is
    // passed as the starting node. The codes are no descendants of q7:texts, so a search below
    // that element would find nothing.
    xercesc::DOMElement* firstCode = m_loader.getElement("/q7:project/q7:codes/q7:code", texts);
    ASSERT_NE(firstCode, nullptr);
    EXPECT_EQ(m_loader.getAttributeVal("id", firstCode), "c_0");

    m_log.entries.clear();
    // q7:texts exists but is not the root, so the path matches nothing. That gives null without a
    // log entry: finding nothing is an ordinary answer.
    EXPECT_EQ(m_loader.getElement("/q7:texts"), nullptr);
    EXPECT_TRUE(m_log.entries.empty());

    // A prefix that no namespace is bound to makes the path itself invalid. The exception is
    // caught inside getElement, logged and turned into null.
    EXPECT_EQ(m_loader.getElement("/undeclared:project"), nullptr);
    EXPECT_TRUE(m_log.contains("Unbekannte Exception in XmlLoader::getElement"));

    // Passing null for the starting node is not the same as leaving it out: it is logged and gives
    // null, even for a path that would match.
    EXPECT_EQ(m_loader.getElement("/q7:project", nullptr), nullptr);
    EXPECT_TRUE(m_log.contains("parentNode is null"));
}

TEST_F(XmlLoaderTest, GetElementBeforeAnImportLogsAndGivesNull)
{
    EXPECT_EQ(m_loader.getElement("/q7:project"), nullptr);
    EXPECT_TRUE(m_log.contains("document is null"));
}

// Takes one loader through import, release, a failed import, another release and a good import, to
// show that no step leaves anything behind that disturbs the next.
TEST_F(XmlLoaderTest, ATreeFreedAsideLeavesTheLoaderAsBeforeAnyImport)
{
    ASSERT_TRUE(
        m_loader.importFile(m_dir.writeFile("first.q7project", projectWith("first")), true));
    // The loader must look empty as soon as this returns, whether or not the worker has finished.
    // No root and no failure remain, and a lookup is answered as before the first import.
    m_loader.releaseTreeAside();
    EXPECT_EQ(m_loader.getRootElement(), nullptr);
    EXPECT_EQ(m_loader.getFailure().kind, XmlImportFailure::Kind::NONE);
    EXPECT_EQ(m_loader.getElement("/q7:project"), nullptr);
    EXPECT_TRUE(m_log.contains("document is null"));

    // The parser that takes its place validates and reports as the first one did.
    EXPECT_FALSE(m_loader.importFile(
        m_dir.writeFile("second.q7project", projectWith("second<q7:p>nested</q7:p>")), true));
    // MALFORMED also covers a violation of the grammar: the nested paragraph is well-formed XML
    // but not allowed at that place.
    EXPECT_EQ(m_loader.getFailure().kind, XmlImportFailure::Kind::MALFORMED);
    EXPECT_GT(m_loader.getFailure().line, 0);
    // Releasing after a failure gives up the parser but keeps the recorded failure, so a caller
    // can still read the reason afterwards.
    m_loader.releaseTreeAside();
    EXPECT_EQ(m_loader.getFailure().kind, XmlImportFailure::Kind::MALFORMED);

    ASSERT_TRUE(
        m_loader.importFile(m_dir.writeFile("third.q7project", projectWith("third")), true));
    EXPECT_EQ(paragraphText(m_loader), "third");
    // Waiting for the trees released earlier must not touch the one the loader holds now, so the
    // paragraph is read once more.
    XmlLoader::waitForReleasedTrees();
    EXPECT_EQ(paragraphText(m_loader), "third");
}

// The window waits, answering, for the freeing before it maps memory of its own (a chooser).
TEST_F(XmlLoaderTest, ATreeBeingFreedAsideIsSeenUntilItsWorkerIsDone)
{
    // The bookkeeping of released trees is static, so one left by an earlier test would make the
    // next check fail. Waiting first gives a known start.
    XmlLoader::waitForReleasedTrees();
    EXPECT_FALSE(XmlLoader::isFreeingTrees());
    ASSERT_TRUE(
        m_loader.importFile(m_dir.writeFile("first.q7project", projectWith("first")), true));
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    // The callback holds the worker until the promise is fulfilled, which makes the state "being
    // freed" last as long as the test needs. A shared_future is used because the lambda that
    // captures it has to be copyable.
    m_loader.releaseTreeAside([released] { released.wait(); });
    EXPECT_TRUE(XmlLoader::isFreeingTrees());
    auto waiting = std::async(std::launch::async, [] { XmlLoader::waitUntilTreesAreFreed(); });
    // A timeout is the wanted result here: the other thread must still be waiting after 50
    // milliseconds, as the worker has not been let go. Once it is, get() returns only if the wait
    // notices the end of the freeing.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    letGo.set_value();
    waiting.get();
    EXPECT_FALSE(XmlLoader::isFreeingTrees());
    XmlLoader::waitForReleasedTrees();
}

TEST_F(XmlLoaderTest, TheIndentationBetweenElementsIsLeftOutOnRequestAndTextKeptAsItStands)
{
    // Indented as the writer indents: white space between all elements, and in the paragraph.
    std::string indented = projectWith(" two  spaces\t");
    // Puts a line break and four blanks between each pair of adjoining tags. The search goes on at
    // at + 2, inside the inserted text, so the same pair is not found again. The paragraph's own
    // content holds no "><" and stays as it is.
    for (std::size_t at = indented.find("><"); at != std::string::npos;
         at = indented.find("><", at + 2)) {
        indented.insert(at + 1, "\r\n    ");
    }
    const auto file = m_dir.writeFile("indented.q7project", indented);
    struct Case {
        bool keep;
        bool textNodesBetweenElements;
    };
    // The same file is read with both settings. Only the white space between elements may differ;
    // the blanks and the tab in the paragraph are content and stay in either case.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.keep ? "kept" : "left out");
        XmlLoader loader(m_resolver);
        loader.setKeepIgnorableWhitespace(c.keep);
        ASSERT_TRUE(loader.importFile(file, true));
        int textNodes = 0;
        // Looks only at the direct children of the root. The grammar allows no text there, so any
        // text node found is indentation.
        for (xercesc::DOMNode* node = loader.getRootElement()->getFirstChild(); node != nullptr;
             node = node->getNextSibling()) {
            textNodes += node->getNodeType() == xercesc::DOMNode::TEXT_NODE ? 1 : 0;
        }
        EXPECT_EQ(textNodes > 0, c.textNodesBetweenElements);
        EXPECT_EQ(paragraphText(loader), " two  spaces\t");
        xercesc::DOMElement* version = loader.getElement("/q7:project/q7:version");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(XmlUtils::xmlCh2Str(version->getTextContent()), "2026");
    }
}

TEST_F(XmlLoaderTest, AttributesAreReadAsUtf8AndIntegers)
{
    // Read without validation, so no grammar fills in or collapses values: " 12 " reaches the
    // loader with its blanks, and the integer reading itself has to cope with them.
    ASSERT_TRUE(m_loader.importString(
        "<a title=\"&quot;&amp;&lt; \xC3\xA4\" n=\" 12 \" neg=\"-3\" empty=\"\" mixed=\"12a\" "
        "big=\"2147483648\" text=\"three\"/>",
        false));
    xercesc::DOMElement* a = m_loader.getRootElement();
    EXPECT_EQ(m_loader.getAttributeVal("title", a), "\"&< \xC3\xA4");
    // A missing attribute reads as an empty string, the same as an empty one. Callers that need to
    // tell the two apart cannot do it with this method.
    EXPECT_EQ(m_loader.getAttributeVal("missing", a), "");
    EXPECT_EQ(XmlUtils::xmlCh2Str(m_loader.getAttributeXmlChVal("missing", a)), "");
    EXPECT_EQ(m_loader.getAttributeIntVal("n", a), 12);
    EXPECT_EQ(m_loader.getAttributeIntVal("neg", a), -3);
    // Anything that is not wholly an integer throws and does not yield 0: no digits, a letter
    // after them, a word, or 2147483648, which is one more than a 32-bit int can hold. A missing
    // attribute reads as empty and so throws as well.
    for (const char* bad : {"empty", "mixed", "big", "text", "missing"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(m_loader.getAttributeIntVal(bad, a), XmlNumberFormatError);
    }
}

TEST_F(XmlLoaderTest, HostileDocumentsFailCleanly)
{
    struct Case {
        const char* name;
        std::string xml;
    };
    // All three fail for the same reason, the document type declaration itself, before an entity
    // is expanded or an address opened. In the last one each level repeats the one below ten
    // times, so &l9; would grow to 10^9 copies of "ha", about 2 GB.
    const Case cases[] = {
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<a>&x;</a>"},
        {"external DTD on a web server",
         "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>"},
        {"billion laughs",
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l0 \"ha\">"
         "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
         "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">"
         "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">"
         "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">"
         "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">"
         "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">"
         "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">"
         "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">"
         "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">]><a>&l9;</a>"},
    };
    for (const Case& c : cases) {
        // The refusal must not depend on validation, so both settings are tried, each from a file
        // and from a string.
        for (const bool validate : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (validate ? " validating" : " not validating"));
            Q7SchemaResolver resolver;
            XmlLoader loader(resolver);
            m_log.entries.clear();
            EXPECT_FALSE(loader.importFile(m_dir.writeFile("hostile.xml", c.xml), validate));
            EXPECT_TRUE(m_log.contains("Document type declarations are not allowed"));
            EXPECT_EQ(loader.getRootElement(), nullptr);
            EXPECT_FALSE(loader.importString(c.xml, validate));
        }
    }
}

TEST_F(XmlLoaderTest, InputAboveTheLimitIsRefusedBeforeParsing)
{
    // A 2 MiB attribute, streamed to disk, against a limit of 1 MiB.
    const auto path = m_dir / "big.xml";
    {
        // The inner block closes the stream, so all 32 chunks of 64 KiB, 2 MiB in all, are on disk
        // before the loader looks at the size.
        std::ofstream out(path.string(), std::ios::binary);
        out << "<a v=\"";
        const std::string chunk(64 * 1024, 'x');
        for (int i = 0; i < 32; ++i) {
            out << chunk;
        }
        out << "\"/>";
    }
    m_loader.setMaxInputBytes(std::uintmax_t{1} << 20);
    EXPECT_FALSE(m_loader.importFile(path, false));
    EXPECT_TRUE(m_log.contains("larger than the limit"));
    // The limit applies to content passed as a string too, not just to the size of a file.
    EXPECT_FALSE(m_loader.importString(readBytes(path), false));

    // Under the default limit the same attribute is read in full.
    Q7SchemaResolver resolver;
    // A second loader with the default limit shows that the size was the only reason for the
    // refusal; the input itself is good.
    XmlLoader roomy(resolver);
    ASSERT_TRUE(roomy.importFile(path, false));
    EXPECT_EQ(roomy.getAttributeVal("v", roomy.getRootElement()).size(), std::size_t{2} << 20);
}

TEST_F(XmlLoaderTest, OneGigabyteAttributeFailsWithoutBeingRead)
{
    // Sparse: the file claims 1 GiB on disk without occupying it.
    const auto path = m_dir / "huge.xml";
    {
        std::ofstream out(path.string(), std::ios::binary);
        out << "<a v=\"";
        // Seeking past the end and writing there makes the file 2^30 + 3 bytes long, while the gap
        // need not take up disk space where the file system supports that.
        out.seekp(std::streamoff{1} << 30);
        out << "\"/>";
    }
    EXPECT_FALSE(m_loader.importFile(path, true));
    // The log text tells a refusal by size, made before the content is read, from a parse error:
    // the zero bytes in the gap could make the import fail as well, but only after it was read.
    EXPECT_TRUE(m_log.contains("larger than the limit"));
}

// Ties each way of failing to its kind. A line is given only where the parser found an error at a
// place; for the other kinds it stays 0.
TEST_F(XmlLoaderTest, AFailedImportSaysWhyAndWhere)
{
    using Kind = XmlImportFailure::Kind;
    boost::filesystem::create_directory(m_dir / "folder");
    m_dir.writeFile("cut.xml", std::string(kHead) + "\n\n<q7:text id=\"t_0\"");
    m_dir.writeFile("doctype.xml", "<!DOCTYPE a>\n<a/>");
    m_dir.writeFile("big.xml", "<a>" + std::string(100, 'x') + "</a>");
    m_dir.writeFile("good.xml", projectWith("fine"));
    std::string deep;
    // 100000 levels of 6 bytes each are about 600 KB. That stays below the limit of 1 MiB set
    // further down, so the depth and not the size is what fails.
    for (int i = 0; i < 100000; ++i) {
        deep += "<q7:p>";
    }
    m_dir.writeFile("deep.xml", projectWith(deep));
    struct Case {
        const char* file;
        Kind kind;
        int line;
        bool root;  // whether the bytes that were read name a root element
    };
    // The last column shows that the root name is found independently of the outcome. It is known
    // for the refused, the cut and the too deep file, but not where nothing was read, which
    // includes the file that is too large.
    const Case cases[] = {
        {"missing.xml", Kind::NOT_FOUND, 0, false}, {"folder", Kind::NOT_READABLE, 0, false},
        {"big.xml", Kind::TOO_LARGE, 0, false},     {"doctype.xml", Kind::REFUSED, 0, true},
        {"cut.xml", Kind::MALFORMED, 4, true},      {"good.xml", Kind::NONE, 0, true},
        {"deep.xml", Kind::TOO_DEEP, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Q7SchemaResolver resolver;
        XmlLoader loader(resolver);
        // big.xml has 3 + 100 + 4 = 107 bytes and has to exceed the limit of 50. The other files
        // get 1 MiB, so that their own cause shows.
        loader.setMaxInputBytes(c.kind == Kind::TOO_LARGE ? 50 : 1 << 20);
        EXPECT_EQ(loader.importFile(m_dir / c.file, true), c.kind == Kind::NONE);
        EXPECT_EQ(loader.getFailure().kind, c.kind) << loader.getFailure().message;
        EXPECT_EQ(loader.getFailure().line, c.line);
        EXPECT_EQ(loader.getFailure().message.empty(), c.kind == Kind::NONE);
        // The root is read from the bytes also when the parse fails.
        EXPECT_EQ(loader.getSniffedRoot().has_value(), c.root);
    }
}

TEST_F(XmlLoaderTest, AByteOrderMarkAgainstTheDeclaredEncodingIsRefused)
{
    using Kind = XmlImportFailure::Kind;
    const std::string mark = "\xEF\xBB\xBF";
    // Cuts off the XML declaration so that each case can put its own in front. The offset is
    // searched in kHead alone, which works because the project begins with it.
    const std::string body = projectWith("caf\xC3\xA9").substr(std::string(kHead).find("?>") + 2);
    const auto utf16 = [&body](const std::string& declaration, bool littleEndian) {
        return markedUtf16(declaration + body, littleEndian);
    };
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        /// The mark and the declared encoding the message names.
        const char* mark = "";
        const char* declared = "";
    };
    // A mark and a declaration that name different encodings are a conflict, as following the
    // declaration could garble the text: C3 A9 read as ISO-8859-1 would be two characters instead
    // of é. Names are compared without regard to case, "utf-16" agrees with a UTF-16LE mark, and a
    // mark without any declared encoding is no conflict.
    const Case cases[] = {
        {"UTF-8 and ISO-8859-1", mark + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body,
         Kind::ENCODING_CONFLICT, "UTF-8", "ISO-8859-1"},
        {"UTF-8 and windows-1252", mark + "<?xml version='1.0' encoding='windows-1252'?>" + body,
         Kind::ENCODING_CONFLICT, "UTF-8", "windows-1252"},
        {"UTF-8 and utf-8", mark + "<?xml version='1.0' encoding='utf-8'?>" + body, Kind::NONE},
        {"UTF-8 without an encoding", mark + "<?xml version=\"1.0\"?>" + body, Kind::NONE},
        {"no mark", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, Kind::NONE},
        {"UTF-16LE and UTF-8", utf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true),
         Kind::ENCODING_CONFLICT, "UTF-16LE", "UTF-8"},
        {"UTF-16BE and ISO-8859-1", utf16("<?xml version='1.0' encoding='ISO-8859-1'?>", false),
         Kind::ENCODING_CONFLICT, "UTF-16BE", "ISO-8859-1"},
        {"UTF-16LE and utf-16", utf16("<?xml version=\"1.0\" encoding=\"utf-16\"?>", true),
         Kind::NONE},
        {"UTF-16BE without an encoding", utf16("<?xml version=\"1.0\"?>", false), Kind::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = m_dir.writeFile("marked.q7project", c.bytes);
        Q7SchemaResolver resolver;
        XmlLoader loader(resolver);
        EXPECT_EQ(loader.importFile(path, true), c.kind == Kind::NONE);
        EXPECT_EQ(loader.getFailure().kind, c.kind) << loader.getFailure().message;
        if (c.kind == Kind::NONE) {
            EXPECT_EQ(paragraphText(loader), "caf\xC3\xA9");
        } else {
            // The user reads which encoding the file declares.
            const wxString message =
                ProjectLoader::xmlFailureResult(loader.getFailure(), "marked.q7project", 0)
                    .message();
            // The message appears here as its key followed by the file name, the encoding of the
            // mark and the declared one, so the order of the arguments is checked too.
            EXPECT_EQ(message, "LOAD_ERROR_ENCODING_CONFLICT \"marked.q7project\" \"" +
                                   std::string(c.mark) + "\" \"" + c.declared + "\"");
        }
        // The file is a project: a reading that fails for another reason says so too.
        const std::optional<XmlRootName>& root = loader.getSniffedRoot();
        ASSERT_TRUE(root.has_value());
        EXPECT_EQ(root->localName, "project");
    }
    // A REFI-QDA project document is read the same way.
    const std::string qde = refiProject("");
    const std::string qdeBody = qde.substr(qde.find("?>") + 2);
    for (const std::string& bytes :
         {mark + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + qdeBody,
          markedUtf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + qdeBody, true)}) {
        RefiProjectLoader refi;
        EXPECT_FALSE(refi.loadProject(m_dir.writeFile("project.qde", bytes)));
        EXPECT_EQ(refi.getResult().getKey(), "LOAD_ERROR_ENCODING_CONFLICT");
    }
}

namespace {

/// The document as text, default attributes included, or what made the import fail.
std::string outcomeOf(XmlLoader& loader, const std::string& xml)
{
    // A failure is described by kind, line, column and message, so two loaders count as equal only
    // if they report the same error at the same place.
    if (!loader.importString(xml, true)) {
        const XmlImportFailure& failure = loader.getFailure();
        return "failed " + std::to_string(static_cast<int>(failure.kind)) + " at " +
               std::to_string(failure.line) + ":" + std::to_string(failure.column) + ": " +
               failure.message;
    }
    // "LS" names the DOM's load and save feature, which is what makes the cast to
    // DOMImplementationLS below valid.
    static const XMLCh ls[] = {'L', 'S', 0};
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(ls);
    xercesc::DOMLSSerializer* serializer =
        static_cast<xercesc::DOMImplementationLS*>(implementation)->createLSSerializer();
    // The caller owns the string that writeToString returns, and the serializer as well. Both are
    // given back through Xerces' own release calls, the string only after it has been copied to
    // out.
    XMLCh* text = serializer->writeToString(loader.getRootElement());
    const std::string out = XmlUtils::xmlCh2Str(text);
    xercesc::XMLString::release(&text);
    serializer->release();
    return out;
}

}  // namespace

// The loader can divide the work: a parse with reduced grammars builds the tree while a scan
// beside it checks what those grammars leave out. Whatever the input, the caller must not be able
// to tell this from one full parse, neither by the tree nor by the error reported.
TEST_F(XmlLoaderTest, TheKeysCheckedAsideGiveWhatOneFullParseGives)
{
    const std::string code = "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\"/></q7:codes>";
    const std::string badPlace = "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"x\"/></q7:codes>";
    // Closes q7:texts itself instead of using kTail, because the codes differ from case to case.
    const auto project = [](const std::string& textAttributes, const std::string& codes) {
        return std::string(kHead) + "<q7:text id=\"t_0\" title=\"T\"" + textAttributes +
               "><q7:content><q7:p>a</q7:p></q7:content></q7:text></q7:texts><q7:dialogs/>" +
               codes + "<q7:groups/></q7:project>";
    };
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<q7:p>";
    }
    const std::string referring = project(" res=\"c_0\"", code);
    // The closing tag "</q7:texts>" has 11 characters, so the cut comes right after it. The
    // document then holds the failing reference and also ends too early.
    const std::string cut = referring.substr(0, referring.find("</q7:texts>") + 11);
    struct Case {
        const char* name;
        std::string xml;
    };
    // Several cases hold two errors, to check that the same one is reported first. A key reference
    // is decided when the element that declares it ends, so a bad pos after it in the document
    // still comes first. The checks after the loop pick cases by index (2, 9, 14 and 17), so a
    // case added in between shifts them.
    const Case cases[] = {
        {"valid, with a default attribute", project("", code)},
        {"valid, with a time offset", project(" timeOffset=\" 12 \"", code)},
        // The code's id is an id, so only the key reference to the resources fails.
        {"a key reference alone fails", project(" res=\"c_0\"", code)},
        {"a bad number before the failing key reference", project(" res=\"c_0\"", badPlace)},
        {"a missing id", project(" res=\"r_9\"", code)},
        {"cut after a failing key reference", cut},
        {"a document type", "<!DOCTYPE a>\n" + project("", code)},
        {"too deep", projectWith(deep)},
        // The tree's parse leaves the patterns to the scan beside it.
        {"valid times and colour",
         project(" createdUTC=\"2025-01-02T03:04:05\"",
                 "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\" color=\"#00A0FF\"/>"
                 "</q7:codes>")},
        {"a time against its pattern", project(" modifiedUTC=\"yesterday\"", code)},
        {"a colour against its pattern after a failing key reference",
         project(" res=\"c_0\"",
                 "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\" color=\"red\"/>"
                 "</q7:codes>")},
        {"a time against its pattern before a bad number",
         project(" createdUTC=\"2025-1-2T3:4:5\"", badPlace)},
        // The tree's parse leaves the ids and their references to the scan too; their values
        // are collapsed alike.
        {"an id and a reference with blanks around them",
         project("", "<q7:codes><q7:code id=\" c_0 \" name=\"A\" pos=\"0\"/><q7:code id=\"c_1\" "
                     "name=\"B\" pos=\"1\" parent=\"  c_0\"/></q7:codes>")},
        {"an id given twice",
         project("", "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\"/><q7:code id=\"c_0\" "
                     "name=\"B\" pos=\"1\"/></q7:codes>")},
        {"an id that is no name",
         project("", "<q7:codes><q7:code id=\"0c\" name=\"A\" pos=\"0\"/></q7:codes>")},
        {"a reference to no id, then a bad number",
         project("", "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\" parent=\"c_9\"/>"
                     "<q7:code id=\"c_1\" name=\"B\" pos=\"x\"/></q7:codes>")},
        // And the numbers: collapsed alike, checked by the scan alone.
        {"numbers with blanks around them",
         project(" timeOffset=\"-3 \"", "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\" 7\"/>"
                                        "</q7:codes>")},
        {"a bad number alone", project("", badPlace)},
        {"a negative position", project("", "<q7:codes><q7:code id=\"c_0\" name=\"A\" "
                                            "pos=\"-1\"/></q7:codes>")},
    };
    // These grammars stand for the tree's parse only. They are declared outside the loop because
    // each loader in it keeps to them by pointer.
    Q7SchemaResolver treeGrammars(Q7SchemaResolver::Facets::TREE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlLoader whole(m_resolver);
        XmlLoader aside(m_resolver);
        // From size 0 on, the check runs aside, so even these short documents take the divided
        // path.
        aside.setKeyCheckAsideFrom(0);
        aside.setTreeResolver(&treeGrammars);
        const std::string expected = outcomeOf(whole, c.xml);
        EXPECT_EQ(outcomeOf(aside, c.xml), expected);
        // The loader parses again as it did the first time.
        EXPECT_EQ(outcomeOf(aside, c.xml), expected);
    }
    // These checks keep the comparison from passing for nothing. rfind("failed", 0) looks only at
    // the start of the string: 0 means the import failed, npos that it did not. The full grammars
    // must reject the case while the tree's grammars alone accept it, which shows that the scan
    // aside found the error in the loop above.
    XmlLoader whole(m_resolver);
    EXPECT_EQ(outcomeOf(whole, cases[2].xml).rfind("failed", 0), 0u) << "the key check ran";
    EXPECT_EQ(outcomeOf(whole, cases[9].xml).rfind("failed", 0), 0u) << "the pattern is checked";
    XmlLoader treeOnly(treeGrammars);
    EXPECT_EQ(outcomeOf(treeOnly, cases[9].xml).rfind("failed", 0), std::string::npos)
        << "the tree's grammar has no patterns";
    EXPECT_EQ(outcomeOf(whole, cases[14].xml).rfind("failed", 0), 0u) << "ids are checked";
    XmlLoader treeOnlyAgain(treeGrammars);
    EXPECT_EQ(outcomeOf(treeOnlyAgain, cases[14].xml).rfind("failed", 0), std::string::npos)
        << "the tree's grammar checks no ids";
    EXPECT_EQ(outcomeOf(whole, cases[17].xml).rfind("failed", 0), 0u) << "numbers are checked";
    XmlLoader treeOnlyOnceMore(treeGrammars);
    EXPECT_EQ(outcomeOf(treeOnlyOnceMore, cases[17].xml).rfind("failed", 0), std::string::npos)
        << "the tree's grammar reads no numbers";
}

// A read that a quit stops leaves the state of its checks and its parser to the program's end
// when the program allows it: freeing a large file's key tables would keep the quit waiting.
// Nothing is left when no quit is under way or when leaving is not allowed (a test's windows),
// and what a withdrawn quit left is freed with the next tree released aside.
TEST_F(XmlLoaderTest, AReadStoppedByAQuitLeavesItsParsersToTheProgramsEnd)
{
    const std::string xml = std::string(kHead) +
                            "<q7:text id=\"t_0\" title=\"T\"><q7:content><q7:p>a</q7:p>"
                            "</q7:content></q7:text></q7:texts><q7:dialogs/><q7:codes/>"
                            "<q7:groups/></q7:project>";
    struct Case {
        const char* name;
        bool leavingAllowed;
        bool quitting;
        /// Left by the stopped read (its check's scan), then by the release of its tree (the
        /// loader's parser).
        std::size_t leftByTheRead;
        std::size_t leftByTheRelease;
    };
    // In the first case the stopped read leaves one item, the scan of its check, and releasing the
    // tree adds the loader's parser, which makes two. Either condition missing brings both counts
    // down to 0.
    const Case cases[] = {
        {"a quit under way in the program", true, true, 1, 2},
        {"a stop without a quit", true, false, 0, 0},
        {"a quit under way where nothing may be left", false, true, 0, 0},
    };
    // The quit state and the permission to leave memory apply to the whole process. A destructor
    // resets them even when a failed ASSERT leaves the test early, so later tests do not inherit
    // them.
    struct Restore {
        ~Restore()
        {
            QuitState::reset();
            ProgramEnd::allowLeavingMemory(false);
        }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(XmlLoader::countLeftToTheEnd(), 0u);
        ProgramEnd::allowLeavingMemory(c.leavingAllowed);
        if (c.quitting) {
            QuitState::begin();
        }
        XmlLoader loader(m_resolver);
        loader.setKeyCheckAsideFrom(0);
        // The stop is requested before the import starts, so the read is sure to be interrupted
        // and no timing is involved.
        auto stop = std::make_shared<std::atomic<bool>>(true);
        loader.setStopRequest(stop);
        EXPECT_FALSE(loader.importString(xml, true));
        EXPECT_EQ(XmlLoader::countLeftToTheEnd(), c.leftByTheRead);
        loader.releaseTreeAside();
        // The release is carried out by the worker, so the count is settled only after this wait.
        XmlLoader::waitForReleasedTrees();
        EXPECT_EQ(XmlLoader::countLeftToTheEnd(), c.leftByTheRelease);
        // The quit is withdrawn: the next release frees what it left.
        QuitState::withdraw();
        // The loader holds the same flag, so it has to be cleared before the loader can read
        // again. The good import then shows that a stopped read does not spoil it.
        stop->store(false);
        EXPECT_EQ(outcomeOf(loader, xml).rfind("failed", 0), std::string::npos)
            << "the loader reads as before";
        loader.releaseTreeAside();
        XmlLoader::waitForReleasedTrees();
        EXPECT_EQ(XmlLoader::countLeftToTheEnd(), 0u);
    }
}

namespace {

std::string utf8(const XMLCh* text)
{
    // Null gets a text of its own. If one kind of tree gave null where the other gave an empty
    // string, the dumps would differ instead of hiding it.
    return text != nullptr ? XmlUtils::xmlCh2Str(text) : std::string("<null>");
}

std::vector<std::string> attributesOf(const xercesc::DOMElement* element)
{
    std::vector<std::string> attributes;
    const xercesc::DOMNamedNodeMap* map = element->getAttributes();
    for (XMLSize_t i = 0; i < map->getLength(); ++i) {
        attributes.push_back(utf8(map->item(i)->getNodeName()) + "=" +
                             utf8(map->item(i)->getNodeValue()));
    }
    return attributes;
}

// Writes the attributes of a compact tree in the same "name=value" form as the DOM overload, so
// that dump can treat both alike.
std::vector<std::string> attributesOf(const XmlTreeElement* element)
{
    std::vector<std::string> attributes;
    for (std::size_t i = 0; i < element->getAttributeCount(); ++i) {
        const XmlTreeAttribute& attribute = element->getAttributeAt(i);
        attributes.push_back(utf8(attribute.getName()) + "=" + utf8(attribute.getValue()));
        // The lookup by name must lead to the very attribute that the index gave, not merely to an
        // equal one.
        EXPECT_EQ(element->getAttributeNode(attribute.getName()), &attribute);
    }
    return attributes;
}

/// The element, its names, attributes (by name), text content and children, as one line per
/// element: the same for a DOM and a compact tree that hold the same.
template <class Element> std::string dump(const Element* element, int depth = 0)
{
    std::vector<std::string> attributes = attributesOf(element);
    // The two kinds of tree may list attributes in different orders. Sorting makes the order
    // irrelevant, as it is in XML.
    std::sort(attributes.begin(), attributes.end());
    std::string out = std::string(static_cast<std::size_t>(depth), ' ') +
                      utf8(element->getTagName()) + " {" + utf8(element->getNamespaceURI()) + " " +
                      utf8(element->getLocalName()) + "}";
    for (const std::string& attribute : attributes) {
        out += " [" + attribute + "]";
    }
    // The text content includes that of all descendants, so text in a wrong element shows up on
    // several lines. The child count is printed beside it to check the counter against the
    // children walked below.
    out += " \"" + utf8(element->getTextContent()) + "\" " +
           std::to_string(element->getChildElementCount()) + "\n";
    for (const Element* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        out += dump(child, depth + 1);
    }
    return out;
}

std::string domOutcome(XmlLoader& loader, const std::string& xml, bool validate)
{
    if (!loader.importString(xml, validate)) {
        // Only the kind of failure goes into the result, so line, column and message are not
        // compared here, unlike in outcomeOf.
        return "failed " + std::to_string(static_cast<int>(loader.getFailure().kind));
    }
    return dump(loader.getRootElement());
}

std::string treeOutcome(XmlLoader& loader, const std::string& xml, bool validate)
{
    if (!loader.importString(xml, validate)) {
        return "failed " + std::to_string(static_cast<int>(loader.getFailure().kind));
    }
    EXPECT_EQ(loader.getRootElement(), nullptr) << "no DOM beside the compact tree";
    return dump(loader.getTreeRoot());
}

}  // namespace

TEST_F(XmlLoaderTest, TheCompactTreeHoldsWhatTheDomHolds)
{
    const auto project = [](const std::string& textAttributes, const std::string& paragraphs,
                            const std::string& codes) {
        // A title is added only when the case brings none, because an attribute given twice would
        // make the document not well-formed.
        const std::string title =
            textAttributes.find("title=") == std::string::npos ? " title=\"T\"" : "";
        return std::string(kHead) + "<q7:text id=\"t_0\"" + title + textAttributes +
               ">\n  <q7:content>\n    " + paragraphs +
               "\n  </q7:content>\n</q7:text></q7:texts><q7:dialogs/>" + codes +
               "<q7:groups/></q7:project>";
    };
    const std::string code = "<q7:codes><q7:code id=\"c_0\" name=\"A\" pos=\"0\"/></q7:codes>";
    struct Case {
        const char* name;
        std::string xml;
        bool validate;
    };
    // In the second case the number " 7" is collapsed to "7", while the title keeps its blanks: a
    // typed tab becomes a space, but the one written as &#9; stays a tab. In the third, entity,
    // character reference and section join to one text and the comment between them adds nothing.
    // In the fourth, line ends in the text become single line feeds, those written as references
    // survive. Later checks use the indexes 0, 1, 2 and 4.
    const Case cases[] = {
        {"defaults, indentation and one paragraph", project("", "<q7:p>a b</q7:p>", code), true},
        {"collapsed numbers and ids, a title kept as written",
         project(" title=\"  two \t&#9;words \" timeOffset=\" 12 \"", "<q7:p>x</q7:p>",
                 "<q7:codes><q7:code id=\" c_0 \" name=\"A\" pos=\" 7\"/></q7:codes>"),
         true},
        {"entities, references, sections and comments in a paragraph",
         project("",
                 "<q7:p>a &amp; b &lt;&#x20AC;<!-- no --><![CDATA[<raw> ]]>&#10;end</q7:p>"
                 "<q7:p/><q7:p>  </q7:p><?pi data?>",
                 code),
         true},
        {"line ends in text and attributes",
         project(" title=\"a\r\nb&#13;&#10;c\"", "<q7:p>one\r\ntwo\rthree</q7:p>", code), true},
        {"a file that fails the grammar", project("", "<q7:x/>", code), true},
        {"not well-formed", project("", "<q7:p>", code), true},
        {"mixed content, no grammar",
         "<a xmlns='urn:a' xmlns:b='urn:b'>one<b:c k=' v '>two<d/>three</b:c>four<!--x-->five"
         "<e>six</e></a>",
         false},
    };
    Q7SchemaResolver treeGrammars(Q7SchemaResolver::Facets::TREE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlLoader dom(m_resolver);
        // Both loaders leave out the white space between elements, as otherwise the indentation in
        // the cases would count as text in one tree and not in the other.
        dom.setKeepIgnorableWhitespace(false);
        const std::string expected = domOutcome(dom, c.xml, c.validate);
        // The compact tree has to match the DOM both when one parse does everything and when the
        // keys are checked aside with the reduced grammars.
        for (const bool keysAside : {false, true}) {
            SCOPED_TRACE(keysAside ? "keys checked aside" : "one parse");
            XmlLoader compact(m_resolver);
            compact.setCompactTree(true);
            compact.setKeepIgnorableWhitespace(false);
            if (keysAside) {
                compact.setKeyCheckAsideFrom(0);
                compact.setTreeResolver(&treeGrammars);
            }
            EXPECT_EQ(treeOutcome(compact, c.xml, c.validate), expected);
            // Parsed again, the loader gives the same.
            EXPECT_EQ(treeOutcome(compact, c.xml, c.validate), expected);
        }
    }
    // The cases do reach what they are about.
    const auto domOf = [this](const Case& c) {
        XmlLoader dom(m_resolver);
        return domOutcome(dom, c.xml, c.validate);
    };
    EXPECT_NE(domOf(cases[2]).find("a & b <\u20ac<raw> \nend"), std::string::npos);
    EXPECT_NE(domOf(cases[1]).find("[pos=7]"), std::string::npos);
    EXPECT_NE(domOf(cases[1]).find("[title=  two  \twords ]"), std::string::npos);
    // No timeOffset is written in this case; the value 0 comes from the grammar, which shows that
    // the comparison covers defaulted attributes too.
    EXPECT_NE(domOf(cases[0]).find("[timeOffset=0]"), std::string::npos) << "a defaulted attribute";
    EXPECT_EQ(domOf(cases[4]).rfind("failed", 0), 0u);
}

TEST_F(XmlLoaderTest, ACompactTreeFreedAsideOrAdoptedStaysWhole)
{
    const std::string xml = projectWith("kept");
    XmlLoader first(m_resolver);
    first.setCompactTree(true);
    ASSERT_TRUE(first.importString(xml, true));
    XmlLoader second(m_resolver);
    second.setCompactTree(true);
    // Adopting moves the tree: the first loader has none afterwards, and the second now answers
    // for it. The text is read through the second one to show that it arrived complete.
    second.adopt(first);
    EXPECT_EQ(first.getTreeRoot(), nullptr);
    ASSERT_NE(second.getTreeRoot(), nullptr);
    EXPECT_NE(dump(second.getTreeRoot()).find("\"kept\""), std::string::npos);
    second.releaseTreeAside();
    // The root is gone at once, even while the worker may still be freeing the tree.
    EXPECT_EQ(second.getTreeRoot(), nullptr);
    XmlLoader::waitForReleasedTrees();
    // The choice of a compact tree outlives the release: the new import gives a tree root again
    // without being told to.
    EXPECT_TRUE(second.importString(xml, true)) << "the loader parses again";
    EXPECT_NE(second.getTreeRoot(), nullptr);
}
