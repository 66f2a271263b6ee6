// The independent readers open the Word documents of the project: code system, case summaries,
// group comments, the AI documentation of the project and of one AI dialogue, written from the
// project that holds every kind of item. python-docx must read the paragraphs the exporter
// built, in order and with their styles; LibreOffice's pages go to build/screenshots/docx.
#include "DocxExportFixture.h"
#include "DocxReaders.h"

#include "export/DocxAIDocumentationExporter.h"
#include "export/DocxCaseSummariesExporter.h"
#include "export/DocxCodesystemExporter.h"

#include <algorithm>
#include <map>

namespace {

const char* const SAMPLES[] = {"codesystem", "case-summaries", "group-comments", "ai-documentation",
                               "ai-dialog"};

class ProjectDocxReadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
        s_dir = new TempDir();
        s_project = RichProject::build();
        const auto write = [](DocxExporterBase&& exporter, const std::string& name) {
            exporter.doExport(path(name));
            std::string lines;
            for (std::string line : DocxExportFixture::lines(exporter.getBuilder())) {
                // Line feeds inside a run (a title's second line) read as line breaks.
                line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
                lines += line + "\n";
            }
            (*s_expected)[name] = lines;
        };
        s_expected = new std::map<std::string, std::string>();
        write(DocxCodesystemExporter(s_project->getRootCode()), "codesystem");
        write(DocxCaseSummariesExporter(s_project), "case-summaries");
        write(DocxGroupCommentsExporter(s_project), "group-comments");
        write(DocxAIDocumentationExporter(s_project), "ai-documentation");
        write(DocxAIDocumentationExporter(s_project,
                                          AIDialogRegistry::getAllItems(s_project).front()),
              "ai-dialog");
    }
    static void TearDownTestSuite()
    {
        ProjectRegistry::remove(s_project);
        s_project.reset();
        delete s_expected;
        delete s_dir;
    }

    static std::vector<std::string> names() { return {std::begin(SAMPLES), std::end(SAMPLES)}; }
    static std::string path(const std::string& name)
    {
        return (*s_dir / (name + ".docx")).string();
    }

    static TempDir* s_dir;
    static std::shared_ptr<Project> s_project;
    static std::map<std::string, std::string>* s_expected;
};

TempDir* ProjectDocxReadersTest::s_dir = nullptr;
std::shared_ptr<Project> ProjectDocxReadersTest::s_project;
std::map<std::string, std::string>* ProjectDocxReadersTest::s_expected = nullptr;

TEST_F(ProjectDocxReadersTest, EveryPartIsWellFormedAndEveryRelationshipTargetExists)
{
    testsupport::expectSoundParts(s_dir->path(), names());
}

TEST_F(ProjectDocxReadersTest, PythonDocxReadsTheHeadingsAndParagraphsInOrder)
{
    testsupport::expectPythonDocxLines(s_dir->path(), *s_expected);
    // A few landmarks, so that an empty export cannot pass.
    EXPECT_NE(s_expected->at("codesystem")
                  .find("q7berschrift3|Unter\xC3\xBC"
                        "berschrift \xF0\x9F\x98\x80"),
              std::string::npos);
    EXPECT_NE(s_expected->at("case-summaries").find("q7Kommentar|A comment memo"),
              std::string::npos);
    EXPECT_NE(s_expected->at("group-comments").find("q7berschrift2|Everything"), std::string::npos);
    EXPECT_NE(s_expected->at("ai-documentation").find("q7berschrift1|Used prompts"),
              std::string::npos);
    EXPECT_EQ(s_expected->at("ai-dialog").rfind("q7berschrift1|Dialog \xC3\xA9\n", 0), 0u);
}

TEST_F(ProjectDocxReadersTest, LibreOfficeConvertsEveryDocumentToPdfPages)
{
    testsupport::expectPdfPages(s_dir->path(), names());
}

}  // namespace
