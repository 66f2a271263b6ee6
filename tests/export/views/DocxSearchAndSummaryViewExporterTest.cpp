// The search view and the summary view as Word documents.
#include "export/DocxExportFixture.h"
#include "export/views/BlockChains.h"

#include "export/views/DocxSearchViewExporter.h"
#include "export/views/DocxSummaryViewExporter.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

namespace {

using Lines = std::vector<std::string>;

// Exports small projects through the search and the summary exporter and compares the result
// paragraph by paragraph, each as "style|text". Both helpers run the whole export first and read
// the exporter's builder afterwards, since the paragraphs are there only once doExport() has run.
// Without a start block the document holds what the filter data alone gives; a chain adds the
// passages.
class DocxSearchAndSummaryViewExporterTest : public DocxExportFixture {
protected:
    Lines search(const SearchFilterData& data, Block* start = nullptr)
    {
        DocxSearchViewExporter exporter(data, start);
        exporter.doExport(out());
        return lines(exporter.getBuilder());
    }
    Lines summary(const SummaryFilterData& data, Block* start = nullptr)
    {
        DocxSummaryViewExporter exporter(data, start);
        exporter.doExport(out());
        return lines(exporter.getBuilder());
    }
};

TEST_F(DocxSearchAndSummaryViewExporterTest, SearchOfTheWholeProjectWithoutHits)
{
    SearchFilterData data;
    data.searchTerm = L"needle";
    // No switch is set and no block is passed, so the settings shrink to the one line for the
    // result mode and the document ends with the bare results heading.
    data.resultMode = SearchFilterResultMode::PARAGRAPH;
    EXPECT_EQ(search(data),
              (Lines{"q7berschrift1|Search in editor", "q7berschrift4|Search term",
                     "q7Standard|needle", "q7berschrift4|Range", "q7Standard|Whole project",
                     "q7berschrift4|General search settings", "q7Auswahl|Show Paragraph",
                     "q7berschrift2|Search results"}));
}

TEST_F(DocxSearchAndSummaryViewExporterTest, SearchRangeSwitchesAndTheWordCount)
{
    // The preference has to be set before the export: its 5 is the number in "Show +/- 5 words".
    mainPrefs->ChangePref(PREFID_SEARCHRESULT_WORDRANGE, wxString("5"));
    const auto a = code(L"A");
    const auto b = code(L"B");
    const auto t = text(L"Interview", {L"the needle here"});
    SearchFilterData data;
    data.scope.setCodes({a, b});
    data.scope.setWithSubcodes(true);
    data.scope.setTexts({t});
    data.caseSensitive = true;
    data.wholeWord = true;
    BlockChain chain;
    // The piece spans the whole paragraph: 3 + 1 + 6 + 1 + 4 = 15 characters.
    chain.group({{t, 0, 15}});
    const Lines got = search(data, chain.head());
    // Skips the title, the "Search term" heading and the term. The term's paragraph is written
    // even though no term is set, so "Range" stays at index 3.
    EXPECT_EQ(
        Lines(got.begin() + 3, got.end()),
        (Lines{"q7berschrift4|Range", "q7Codesystem|A", "q7CodesystemGap|", "q7Codesystem|B",
               "q7CodesystemGap|", "q7Standard|+subcodes", "q7CodesystemGap|", "q7Label|Interview",
               "q7CodesystemGap|", "q7berschrift4|General search settings",
               "q7Auswahl|case-sensitive", "q7Auswahl|only whole words",
               "q7Auswahl|Show +/- 5 words", "q7berschrift2|Search results",
               "q7Standard|the needle here", "q7AIDocumentationReference|Interview, Paragraph 1"}));
    // Exported again without blocks, so nothing follows the results heading and the mode line is
    // the second paragraph from the end. The XML is needed because the "style|text" form does not
    // show that only "Show " is bold.
    DocxSearchViewExporter exporter(data, nullptr);
    exporter.doExport(out());
    const std::string mode = std::prev(exporter.getBuilder().getParagraphs().end(), 2)->toString();
    EXPECT_NE(mode.find("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Show </w:t></w:r>"
                        "<w:r><w:t xml:space=\"preserve\">+/- 5 words</w:t></w:r>"),
              std::string::npos)
        << mode;
}

TEST_F(DocxSearchAndSummaryViewExporterTest, SummaryOfATextWithMemosAndAnImpulse)
{
    const auto t = text(L"Interview", {L"alpha"});
    memo(t, {L"first memo"});
    memo(t, {L"second memo"});
    memo(t, {L"the impulse"}, true);
    SummaryFilterData data;
    data.filterData.setTexts({t});
    // The group leaves no trace in the expected lines: with a text in the filter, "From" lists
    // just the text and the switch reads "Comments", not "Comments of the group".
    data.filterData.setGroups({GroupRegistry::create(std::wstring(L"G"), project, -1, false)});
    data.showMemos = true;
    data.showComments = true;
    const Lines got = summary(data);
    // Eight header lines, two for each comment and three for the impulse: 8 + 2 + 2 + 3 = 15. The
    // assertion also guards the indexing below.
    ASSERT_EQ(got.size(), 15u) << ::testing::PrintToString(got);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 8),
              (Lines{"q7berschrift1|Summary", "q7berschrift4|Show", "q7Auswahl|Coded passages",
                     "q7Auswahl|Memos", "q7Auswahl|Comments", "q7berschrift4|From",
                     "q7Label|Interview", "q7CodesystemGap|"}));
    EXPECT_EQ(got[8], "q7berschrift2|Comment");
    EXPECT_EQ(got[9], "q7Kommentar|first memo");
    EXPECT_EQ(got[10], "q7berschrift2|Comment");
    EXPECT_EQ(got[12], "q7berschrift2|Impulse");
    EXPECT_EQ(got[13], "q7AIImpulse|the impulse");
    EXPECT_EQ(got[14], "q7AIImpulseSourceMeta|AI text impulse for text: Interview");
}

TEST_F(DocxSearchAndSummaryViewExporterTest, SummarySubjectsAndTheirCommentLabels)
{
    const auto parent = code(L"Parent");
    code(L"Child", parent);
    SummaryFilterData data;
    // Drops "Coded passages", which leaves the comment label as the sole line under "Show". Its
    // wording follows the subject: codes give "Comments of the subcodes".
    data.showCodings = false;
    data.showComments = true;
    data.filterData.setCodes({parent});
    Lines got = summary(data);
    EXPECT_EQ(
        Lines(got.begin(), got.begin() + 6),
        (Lines{"q7berschrift1|Summary", "q7berschrift4|Show", "q7Auswahl|Comments of the subcodes",
               "q7berschrift4|From", "q7Codesystem|Parent", "q7CodesystemGap|"}));
    // A fresh FilterData removes the code; otherwise it would still be a subject beside the group.
    data.filterData = FilterData();
    data.filterData.setGroups({GroupRegistry::create(std::wstring(L"G"), project, -1, false)});
    got = summary(data);
    EXPECT_EQ(got[2], "q7Auswahl|Comments of the group");
    EXPECT_EQ(got[4], "q7Label|G");
    // With nothing to show and no subject, both headings are still written, with no lines below
    // them.
    data.showComments = false;
    data.filterData = FilterData();
    EXPECT_EQ(summary(data),
              (Lines{"q7berschrift1|Summary", "q7berschrift4|Show", "q7berschrift4|From"}));
}

}  // namespace
