// The independent readers open a Word document of each view, written from the project that
// holds every kind of item with block chains as the views' editors show them: parts
// well-formed, python-docx reading the paragraphs the exporter built, and LibreOffice's pages in
// build/screenshots/docx for a person to look at.
#include "export/DocxExportFixture.h"
#include "export/DocxReaders.h"
#include "export/views/BlockChains.h"

#include "export/views/DocxAIDialogViewExporter.h"
#include "export/views/DocxSearchViewExporter.h"
#include "export/views/DocxSelectionViewExporter.h"
#include "export/views/DocxSummaryViewExporter.h"
#include "export/views/DocxTextViewExporter.h"

#include <algorithm>
#include <map>

namespace {

const char* const SAMPLES[] = {"text-view", "selection-view", "search-view", "summary-view",
                               "ai-dialog-view"};

// The suite writes the five documents once and the tests then read them. s_dir and s_expected are
// static because SetUpTestSuite runs before a fixture object exists, so a test must leave the
// documents as it found them.
class ViewDocxReadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A static local outlives the suite, so the folder behind the main preferences still
        // exists when the fixture is gone.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
        s_dir = new TempDir();
        s_expected = new std::map<std::string, std::string>();
        const std::shared_ptr<Project> project = RichProject::build();
        const auto interview = DocumentRegistry::getAllTexts(project).front();
        const auto topic = project->getRootCode()->getChildren().front();
        const auto comment = PassageRegistry::getComments(interview, TypeFilter<Passage>()).front();
        const auto commentMemo = comment->getFirstMemo();
        const auto dialog = AIDialogRegistry::getAllItems(project).front();
        const int length = interview->getContentLength();

        BlockChain text;
        // The two interview blocks leave out positions 13 and 14: the first covers 0 to 12, and
        // the last starts at 15 with a length of length - 15, which takes it exactly to the end of
        // the text. The memo stands between them.
        text.group({{interview, 0, 13}})
            .group({{commentMemo, 0, commentMemo->getContentLength()}})
            .group({{interview, 15, length - 15}});
        write(DocxTextViewExporter(interview, text.head()), "text-view");

        BlockChain selection;
        // The first group holds two blocks, an interview passage and a memo, and the second holds
        // one. The same chain also feeds the search and summary views below.
        selection.group({{interview, 1, 5}, {commentMemo, 0, commentMemo->getContentLength()}})
            .group({{interview, 16, 5}});
        SelectionViewData a({topic}, CodeFilterOperator::OR, {interview}, {}, {dialog},
                            selection.head(), {topic->getFirstMemo(), interview->getFirstMemo()},
                            true);
        write(DocxSelectionViewExporter(SelectionViewExportData(a, SelectionViewData())),
              "selection-view");

        SearchFilterData search;
        search.searchTerm = L"Welt";
        search.scope.setTexts({interview});
        search.caseSensitive = true;
        write(DocxSearchViewExporter(search, selection.head()), "search-view");

        SummaryFilterData summary;
        summary.filterData.setTexts({interview});
        summary.showMemos = true;
        write(DocxSummaryViewExporter(summary, selection.head()), "summary-view");

        BlockChain passage;
        passage.group({{dialog->getOriginal(), 0, dialog->getOriginal()->getContentLength()}});
        BlockChain chat;
        // Position 9 falls between the two chat blocks: the first covers 0 to 8, the second 10 to
        // 16.
        chat.group({{dialog->getDialogText(), 0, 9}, {dialog->getDialogText(), 10, 7}});
        AIDialogViewExportData data;
        data.name = dialog->getName();
        data.reference = L"Quote";
        data.initialTextStart = passage.head();
        data.chatStart = chat.head();
        data.comments = {dialog->getFirstMemo()};
        write(DocxAIDialogViewExporter(data), "ai-dialog-view");
        // The exporters have finished by now, and the tests need just the files and the stored
        // lines, so the project can leave the registry.
        ProjectRegistry::remove(project);
    }
    static void TearDownTestSuite()
    {
        delete s_expected;
        delete s_dir;
    }

    static void write(DocxExporterBase&& exporter, const std::string& name)
    {
        exporter.doExport(path(name));
        std::string lines;
        // The lines are taken from the builder after the export, so they describe the content just
        // written to the file.
        for (std::string line : DocxExportFixture::lines(exporter.getBuilder())) {
            // A line break inside a paragraph would split its entry, as one '\n' ends each line of
            // the expected text; "a\nb" is stored as "ab\n".
            line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
            lines += line + "\n";
        }
        (*s_expected)[name] = lines;
    }
    // The names serve as file stems and as keys of s_expected, so an entry in SAMPLES needs a
    // write call with the same name.
    static std::vector<std::string> names() { return {std::begin(SAMPLES), std::end(SAMPLES)}; }
    static std::string path(const std::string& name)
    {
        return (*s_dir / (name + ".docx")).string();
    }

    static TempDir* s_dir;
    static std::map<std::string, std::string>* s_expected;
};

TempDir* ViewDocxReadersTest::s_dir = nullptr;
std::map<std::string, std::string>* ViewDocxReadersTest::s_expected = nullptr;

TEST_F(ViewDocxReadersTest, EveryPartIsWellFormedAndEveryRelationshipTargetExists)
{
    testsupport::expectSoundParts(s_dir->path(), names());
}

TEST_F(ViewDocxReadersTest, PythonDocxReadsTheHeadingsAndParagraphsInOrder)
{
    testsupport::expectPythonDocxLines(s_dir->path(), *s_expected);
    // An entry reads style, bar, text. at() throws when the view was not written, and npos means
    // that the paragraph is missing or has another style.
    EXPECT_NE(s_expected->at("selection-view").find("q7berschrift1|Selection A"),
              std::string::npos);
    EXPECT_NE(s_expected->at("search-view").find("q7Standard|Welt"), std::string::npos);
}

TEST_F(ViewDocxReadersTest, LibreOfficeConvertsEveryDocumentToPdfPages)
{
    testsupport::expectPdfPages(s_dir->path(), names());
}

}  // namespace
