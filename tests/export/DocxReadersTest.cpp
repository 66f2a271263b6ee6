// Independent readers open what the Word and subtitle exporters write: xmllint checks every
// part, Python's zip reader the relationships, python-docx the paragraphs and styles,
// LibreOffice converts the documents to PDF (one run for all) and pdftoppm renders their pages
// into build/screenshots for a person to look at; python3-srt parses the subtitles. The
// Debian packages install their Python modules for the system interpreter, so the scripts run
// under /usr/bin/python3.
#include "DocxReaders.h"
#include "TranscriptSample.h"

#include "data/Code.h"
#include "data/Memo.h"
#include "export/DocxBuilder.h"
#include "export/DocxTextExporter.h"
#include "export/SrtTextExporter.h"
#include "settings/Inits.h"
#include "support/Prerequisite.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

using testsupport::installed;
using testsupport::python;
using testsupport::run;

/// Every paragraph and character style id of the built-in styles part.
const std::vector<std::string> PARAGRAPH_STYLES = {"q7Standard",
                                                   "q7Mono",
                                                   "q7Kommentar",
                                                   "q7MonoKommentar",
                                                   "q7Memo",
                                                   "q7MonoMemo",
                                                   "q7AICommentMemo",
                                                   "q7MonoAICommentMemo",
                                                   "q7AIImpulse",
                                                   "q7MonoAIImpulse",
                                                   "q7AIImpulseIndented",
                                                   "q7AIImpulseMeta",
                                                   "q7AIImpulseMetaIndented",
                                                   "q7AIImpulseSourceMeta",
                                                   "q7AIImpulseSourceMetaIndented",
                                                   "q7MemoMeta",
                                                   "q7MemoMetaIndented",
                                                   "q7AIDialogSource",
                                                   "q7AIDialogSourceMeta",
                                                   "q7AIDialogChatSourceMeta",
                                                   "q7AIDocumentationReference",
                                                   "q7berschrift1",
                                                   "q7berschrift2",
                                                   "q7berschrift3",
                                                   "q7berschrift4",
                                                   "q7Label",
                                                   "q7Codesystem",
                                                   "q7CodesystemGap",
                                                   "q7Auswahl"};
// Each of these 14 ids is used once in every paragraph built from PARAGRAPH_STYLES. With its 29
// ids the styles sample therefore holds 29 x 14 = 406 runs with a character style, and the
// python-docx test looks up the type of each one.
const std::vector<std::string> CHARACTER_STYLES = {
    "q7AIImpulseMetaChar", "q7AIImpulseSourceMetaChar", "q7MemoMetaChar",
    "q7AIWordChar",        "q7AIEmphasisChar",          "q7Quelltext",
    "q7StandardZchn",      "q7KommentarZchn",           "q7MemoZchn",
    "q7AuswahlZchn",       "q7berschrift1Zchn",         "q7berschrift2Zchn",
    "q7berschrift3Zchn",   "q7berschrift4Zchn"};

/// The sample documents and subtitles, written once for all tests of the suite.
class DocxReadersTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite. The preferences are set
    // before a sample or an exporter is made. The tests then just read the files written here, so
    // a sample that is added or renamed has to be followed up in documents() and in the
    // expectations.
    static void SetUpTestSuite()
    {
        // Static, so that the object outlives this function and the suite's teardown: the main
        // preferences keep pointing into its folder.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        s_dir = new TempDir();
        s_sample = new TranscriptSample();
        // The same rich transcript feeds transcript.docx, memo.docx and transcript.srt, so a
        // change to it moves the expected texts of two tests.
        const auto rich = s_sample->rich();
        DocxTextExporter numbered;
        // Gives the "1.\t" to "4.\t" in front of the expected transcript lines; the memo and the
        // empty text are exported without this setting.
        numbered.setWithParaNumbers(true);
        numbered.doExport(rich, *s_dir / "transcript.docx");
        // A text of a single empty paragraph: the readers are expected to find no paragraph at all
        // in the document and no cue in the subtitles.
        DocxTextExporter().doExport(s_sample->text(L"Empty", {L""}), *s_dir / "empty.docx");
        // The memo carries what is easily lost on the way into XML: an umlaut, a character beyond
        // 16 bits, an empty paragraph between two others, and an ampersand that has to be escaped.
        const auto memo =
            DocumentRegistry::createMemo(rich, {L"Memo \u00e4 \U0001F600", L"", L"second & last"});
        DocxTextExporter().doExport(std::static_pointer_cast<Document>(memo), *s_dir / "memo.docx");

        DocxBuilder styles;
        styles.insertTitle("Title").insertSubtitle("Subtitle");
        // Runs through the levels 0, 3, 6 and 9. The expected styles are q7berschrift1, 3, 4 and
        // 4, so a level outside 1 to 4 ends at the nearest of the four heading styles.
        for (int level = 0; level <= 9; level += 3) {
            styles.insertHeading("Heading " + std::to_string(level),
                                 static_cast<unsigned char>(level));
        }
        // One paragraph per style, in list order, because the expected python-docx output is built
        // from the same list. The plain blank before each styled run keeps neighbouring runs
        // apart.
        for (const std::string& style : PARAGRAPH_STYLES) {
            styles.newStyleParagraph(style).addText(style);
            for (const std::string& character : CHARACTER_STYLES) {
                styles.addText(" ").addTextWithCharStyle(character, character);
            }
        }
        // The angle brackets in the name must arrive escaped, or the document part would not be
        // well-formed for xmllint.
        Code code(L"Code <1>");
        code.setColour(CodeColour(200, 30, 30));
        styles.newSelectionParagraph().addText("Bits: ");
        // Each of the eight bits by itself, then two mixtures: 0x41 is 0x40 with 0x01, and 0x7F is
        // the lower seven together. The label shows the decimal value, so 0x41 reads "b65".
        for (unsigned char bits : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x41, 0x7F, 0x80}) {
            styles.addText("b" + std::to_string(bits) + " ", bits);
        }
        // The line break and the tab stay inside the selection paragraph; the reader expects a
        // single q7Auswahl line for all of it, followed by the paragraph of the new page.
        styles.addCode(&code).newLine().addTab().addText("after tab");
        styles.newPage().addText("After the page break");
        styles.writeDocx(*s_dir / "styles.docx");

        SrtTextExporter().doExport(rich, *s_dir / "transcript.srt");
        SrtTextExporter().doExport(s_sample->text(L"Empty", {L""}), *s_dir / "empty.srt");
    }
    static void TearDownTestSuite()
    {
        // Counterpart of the two allocations in SetUpTestSuite; the samples have to last until the
        // last test of the suite has read them.
        delete s_sample;
        delete s_dir;
    }

    // Full paths of the four documents written in SetUpTestSuite. The LibreOffice test repeats the
    // same names to find the PDFs, so both lists have to change together.
    static std::vector<std::string> documents()
    {
        std::vector<std::string> out;
        for (const char* name : {"empty", "transcript", "memo", "styles"}) {
            out.push_back((*s_dir / (std::string(name) + ".docx")).string());
        }
        return out;
    }

    // Static because GoogleTest makes a new fixture object for each test, while these two are
    // shared by the whole suite.
    static TempDir* s_dir;
    static TranscriptSample* s_sample;
};

TempDir* DocxReadersTest::s_dir = nullptr;
TranscriptSample* DocxReadersTest::s_sample = nullptr;

}  // namespace

TEST_F(DocxReadersTest, EveryPartIsWellFormedAndEveryRelationshipTargetExists)
{
    if (!installed("command -v xmllint")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "xmllint is not installed";
    }
    for (const std::string& document : documents()) {
        // Names the document in a failure message; as the check below is an EXPECT, the loop goes
        // on to the remaining documents.
        SCOPED_TRACE(document);
        EXPECT_EQ(testsupport::docxPartProblems(document), "");
    }
}

TEST_F(DocxReadersTest, PythonDocxReadsTheParagraphTextsAndTheirStyles)
{
    if (!installed("/usr/bin/python3 -c \"import docx\"")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "python3-docx is not installed";
    }
    // Uses repr instead of the shared pythonDocxParagraphs, so tabs and control characters show up
    // as escapes and a blank at the end of a line stays visible between the quotes.
    const std::string script = "import sys, docx\n"
                               "for p in docx.Document(sys.argv[1]).paragraphs:\n"
                               "    print(repr(p.style.style_id + \"|\" + p.text))\n";
    EXPECT_EQ(python(script, {(*s_dir / "empty.docx").string()}), "");
    // The empty second paragraph keeps its number and tab. Before the last "!" a blank is expected
    // where the subtitle test expects \x01: XML 1.0 does not allow that control character in a
    // document.
    EXPECT_EQ(python(script, {(*s_dir / "transcript.docx").string()}),
              "'q7Standard|1.\\tAnna: Good morning. #01:02:03# How are you?'\n"
              "'q7Standard|2.\\t'\n"
              "'q7Standard|3.\\tBen: Fine & <you>? Grüße 😀 !'\n"
              "'q7Standard|4.\\tAnna: Bye.'\n");
    EXPECT_EQ(python(script, {(*s_dir / "memo.docx").string()}),
              "'q7Standard|Memo ä 😀'\n'q7Standard|'\n'q7Standard|second & last'\n");

    // Every style the paragraphs name is defined with its type, and the runs' styles too.
    const std::string styles = python(
        "import sys, docx\n"
        "from docx.enum.style import WD_STYLE_TYPE\n"
        "d = docx.Document(sys.argv[1])\n"
        "ids = {s.style_id: s.type for s in d.styles}\n"
        "for p in d.paragraphs:\n"
        "    print(p.style.style_id, ids.get(p.style.style_id) == WD_STYLE_TYPE.PARAGRAPH)\n"
        "    for r in p.runs:\n"
        "        if r.style is not None and r.style.style_id != \"Absatz-Standardschriftart\":\n"
        "            assert ids[r.style.style_id] == WD_STYLE_TYPE.CHARACTER, r.style.style_id\n"
        "print(p.runs[-1].text)\n",
        {(*s_dir / "styles.docx").string()});
    // "Titel" and "Untertitel" are named but not defined: readers take the default style.
    std::string expected = "Standard True\nStandard True\nq7Standard True\nq7berschrift1 True\n"
                           "q7berschrift3 True\nq7berschrift4 True\nq7berschrift4 True\n";
    // The seven lines above stand for title, subtitle, a q7Standard paragraph and the four
    // headings; from here on there is one line per sample paragraph, in the order they were
    // written.
    for (const std::string& style : PARAGRAPH_STYLES) {
        expected += style + " True\n";
    }
    // The selection paragraph, then the one after the page break. The last line comes from the
    // script's final print: Python keeps the loop variable, so p is still the last paragraph
    // there.
    expected += "q7Auswahl True\nq7Standard True\nAfter the page break\n";
    EXPECT_EQ(styles, expected);
}

TEST_F(DocxReadersTest, LibreOfficeConvertsEveryDocumentToPdfPages)
{
    if (!installed("command -v soffice") || !installed("command -v pdftoppm")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "LibreOffice or poppler-utils is not installed";
    }
    // Has to be the folder that convertToPdf derives from its work argument, here the "pdf" folder
    // inside the suite's directory.
    const boost::filesystem::path out = *s_dir / "pdf";
    // Starts at a value other than 0, so that a status which was not filled in cannot pass for
    // success.
    int status = -1;
    const std::string log = testsupport::convertToPdf(documents(), s_dir->path(), status);
    ASSERT_EQ(status, 0) << log;

    const boost::filesystem::path shots = testsupport::docxScreenshotFolder(s_dir->path());
    for (const char* name : {"empty", "transcript", "memo", "styles"}) {
        SCOPED_TRACE(name);
        const boost::filesystem::path pdf = out / (std::string(name) + ".pdf");
        // Ends the whole test and not just this round, since the commands below need the file; the
        // log of the joint conversion tells why it is absent.
        ASSERT_TRUE(boost::filesystem::exists(pdf)) << log;
        const std::string pages = run("pdfinfo '" + pdf.string() + "' | grep Pages");
        EXPECT_NE(pages.find("Pages:"), std::string::npos) << pages;
        EXPECT_EQ(testsupport::renderPages(pdf, shots, name), "");
        EXPECT_TRUE(testsupport::firstPageRendered(shots, name));
    }
    // The page break gives the styles sample a second page.
    EXPECT_NE(run("pdfinfo '" + (out / "styles.pdf").string() + "'").find("Pages:"),
              std::string::npos);
}

TEST_F(DocxReadersTest, Python3SrtParsesTheSubtitlesToTheirCues)
{
    if (!installed("/usr/bin/python3 -c \"import srt\"")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "python3-srt is not installed";
    }
    // "utf-8-sig" drops a byte order mark if there is one, and the empty newline argument keeps
    // Python from translating line ends, so the parser sees them as they were written.
    const std::string script =
        "import sys, srt\n"
        "data = open(sys.argv[1], encoding=\"utf-8-sig\", newline=\"\").read()\n"
        "for cue in srt.parse(data):\n"
        "    print(cue.index, srt.timedelta_to_srt_timestamp(cue.start),\n"
        "          srt.timedelta_to_srt_timestamp(cue.end), repr(cue.content))\n";
    EXPECT_EQ(python(script, {(*s_dir / "empty.srt").string()}), "");
    // The timestamp at 01:02:03,004 is 3 723 004 ms. The two words before it share that time in
    // halves, which puts the first cut at 1 861 502 ms or 00:31:01,502. After it the cues last 300
    // ms per word: three words give 900 ms, five give 1500 ms, one gives 300 ms. The empty
    // paragraph has no cue, and each cue repeats its speaker.
    EXPECT_EQ(python(script, {(*s_dir / "transcript.srt").string()}),
              "1 00:00:00,000 00:31:01,502 'Anna: Good'\n"
              "2 00:31:01,502 01:02:03,004 'Anna: morning.'\n"
              "3 01:02:03,004 01:02:03,904 'Anna: How are you?'\n"
              "4 01:02:03,904 01:02:05,404 'Ben: Fine & <you>? Grüße 😀\\x01!'\n"
              "5 01:02:05,404 01:02:05,704 'Anna: Bye.'\n");
}
