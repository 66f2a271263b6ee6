// A merged project, saved and merged into itself again, finds all it holds in the file: the
// header line of a merged memo ends in a line feed in the program but in a paragraph end in the
// file, and neither may make the content look new.
#include "commands/Fusion/FusionProjectCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace fusiontest;

namespace {

/// The content of every memo of the project, sorted.
std::vector<std::wstring> memoContents(const std::shared_ptr<Project>& project)
{
    std::vector<std::wstring> contents;
    for (const auto& memo : DocumentRegistry::getAllMemos(project)) {
        contents.push_back(memo->getContent());
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

class MergeSavedMergeTest : public XmlTest {
protected:
    ~MergeSavedMergeTest() override
    {
        Project::setActiveProject(nullptr);
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    std::shared_ptr<Project> keep(std::shared_ptr<Project> project)
    {
        m_projects.push_back(project);
        return project;
    }

    void merge(const std::shared_ptr<Project>& target, const std::shared_ptr<Project>& source,
               const std::wstring& identifier)
    {
        FusionProjectCommand::createFusionProjectCommand(target, source, identifier)->execute();
    }

    /// The project saved and read back, as File > Merge reads it.
    std::shared_ptr<Project> savedAndRead(const std::shared_ptr<Project>& project,
                                          const std::string& name)
    {
        const auto file = m_dir.path() / name;
        EXPECT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, file));
        Q7ProjectLoader loader;
        const auto read = keep(loader.getProject());
        EXPECT_TRUE(loader.loadProject(file)) << loader.getResult().message();
        read->setProjectType(ProjectType::FUSION_SOURCE);
        return read;
    }

    TempDir m_dir;
    std::vector<std::shared_ptr<Project>> m_projects;
};

}  // namespace

TEST_F(MergeSavedMergeTest, MergingTheSavedMergeIntoItselfChangesNoMemo)
{
    const auto a = keep(newProject());
    newMemo(newCode(L"Shared", a->getRootCode(), "#FF0000"), L"Memo of A shared code");
    newMemo(newText(a, L"Interview", L"hello world"), L"Memo of the interview");

    const auto b = keep(newProject());
    newMemo(newCode(L"Shared", b->getRootCode(), "#FF0000"), L"Memo of B shared code");
    newMemo(newCode(L"B new code", b->getRootCode(), "#00FF00"), L"Memo of B new code");
    newMemo(newText(b, L"Interview", L"hello world"), L"Memo of B for the interview");
    b->setProjectType(ProjectType::FUSION_SOURCE);

    Project::setActiveProject(a);
    merge(a, b, L"B");
    const std::vector<std::wstring> merged = memoContents(a);
    const auto labelled = std::count_if(merged.begin(), merged.end(), [](const std::wstring& c) {
        return c.find(L"--- added from project [B]") != std::wstring::npos;
    });
    ASSERT_GE(labelled, 2) << "the first merge labels what it adds";
    const std::size_t texts = DocumentRegistry::getAllTexts(a).size();

    // The merged project still in memory, its saved file merged into it. The header line
    // ends in a line feed here and in a paragraph end in the file.
    const auto saved = savedAndRead(a, "R2.q7project");
    const auto holds = [](const std::vector<std::wstring>& contents, const std::wstring& part) {
        return std::any_of(contents.begin(), contents.end(), [&part](const std::wstring& c) {
            return c.find(part) != std::wstring::npos;
        });
    };
    ASSERT_TRUE(holds(merged, L"[B]\n"));
    ASSERT_TRUE(holds(memoContents(saved), L"[B]" + std::wstring(1, PAR_CHAR)));
    merge(a, saved, L"R2");
    EXPECT_EQ(memoContents(a), merged);
    EXPECT_EQ(DocumentRegistry::getAllTexts(a).size(), texts);

    // And once more from a file that was itself read back.
    merge(a, savedAndRead(savedAndRead(a, "R3.q7project"), "R4.q7project"), L"R4");
    EXPECT_EQ(memoContents(a), merged);
}
