/*
 * Checks what creating, clearing and removing a project does to the registries that hold its
 * documents, codes, passages and dialogs. A fixture fills a project with items of several kinds,
 * and a tracing helper wraps the registered cleaners, so that tests see the order in which they
 * run while the real cleaning still happens. Removal takes the project out of the list together
 * with its entries; clearing keeps it registered and gives it new, empty special comments. The
 * cleaners are shared by all projects, so the helper lives in an inner scope and puts them back at
 * its end.
 */
#include "data/ProjectRegistry.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using ItemRegistry = ProjectRegistry::ItemRegistry;

const std::map<ItemRegistry, std::string> NAMES = {
    {ItemRegistry::CODES, "codes"},        {ItemRegistry::PASSAGES, "passages"},
    {ItemRegistry::GROUPS, "groups"},      {ItemRegistry::PERSONS, "persons"},
    {ItemRegistry::META_INFO, "metaInfo"}, {ItemRegistry::AI_DIALOGS, "aiDialogs"},
};

/// Puts recording cleaners in front of the entered ones (which still run) and restores them.
class RegistryTrace {
public:
    RegistryTrace()
    {
        for (const auto& [registry, name] : NAMES) {
            const ProjectRegistry::RegistryCleaner original =
                ProjectRegistry::getRegistryCleaner(registry);
            m_originals[registry] = original;
            ProjectRegistry::addRegistryCleaner(
                registry, {[this, name, original](const std::shared_ptr<Project>& p) {
                               calls.push_back("clear:" + name);
                               // The wrapper offers a clear function even where the original has
                               // none; bulkClear then does the work, so that wrapping does not
                               // leave a registry uncleaned.
                               if (original.clear) {
                                   original.clear(p);
                               } else if (original.bulkClear) {
                                   original.bulkClear(p);
                               }
                           },
                           [this, name, original](const std::shared_ptr<Project>& p) {
                               calls.push_back("bulk:" + name);
                               if (original.bulkClear) {
                                   original.bulkClear(p);
                               }
                           }});
        }
    }
    // Entering the originals again replaces the wrappers, whose captured this would dangle once
    // the object is gone.
    ~RegistryTrace()
    {
        for (const auto& [registry, cleaner] : m_originals) {
            ProjectRegistry::addRegistryCleaner(registry, cleaner);
        }
    }

    std::vector<std::string> calls;

private:
    std::map<ItemRegistry, ProjectRegistry::RegistryCleaner> m_originals;
};

class ClearObserver : public ProjectRegistryObserver {
public:
    std::vector<std::string> seen;
    void beforeClearRegistries(Project*) override { seen.push_back("beforeClear"); }
    // The two afterClearRegistries overloads are recorded under different names, which lets a test
    // check that the one with the raw pointer is called first.
    void afterClearRegistries(Project*) override { seen.push_back("afterClearRaw"); }
    void afterClearRegistries(const std::shared_ptr<Project>&) override
    {
        seen.push_back("afterClearShared");
    }
};

/// A project with a text, a code below the root, an AI dialog and written special comments.
class FilledProject : public ::testing::Test {
protected:
    FilledProject()
    {
        text = DocumentRegistry::createText(L"Interview", project);
        DocumentRegistry::insert(text, -1, project, true);
        text->insertText(0, L"We talked about work.");
        CodeRegistry::create(project->getRootCode(), L"Topic", -1, true);
        // The passage takes its code from getRecent, which must still be the one created just
        // above, so no other code may be created in between.
        PassageRegistry::insert(
            PassageRegistry::create(text, Range(3, 6), CodeRegistry::getRecent()), true);
        dialog = std::make_shared<AIDialog>(L"Question");
        dialog->setProject(project);
        AIDialogRegistry::insert(dialog, -1, true);
    }
    // A test may have removed the project already; a second removal does nothing.
    ~FilledProject() override { ProjectRegistry::remove(project); }

    static int registeredMemos(const std::shared_ptr<Code>& code,
                               const std::shared_ptr<Project>& project)
    {
        int count = 0;
        for (const auto& memo : code->getMemos()) {
            const auto documents = DocumentRegistry::getAllDocuments(project);
            // Counts memos, not entries: a memo listed twice among the documents still adds 1, and
            // one that the registry lacks adds 0.
            count += std::count(documents.begin(), documents.end(), memo) > 0 ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    std::shared_ptr<AIDialog> dialog;
};

}  // namespace

TEST(ProjectRegistryTest, CreateBuildsFixedCodesAndSpecialComments)
{
    auto project = ProjectRegistry::create();
    EXPECT_EQ(project->getRootCode()->getName(), L"Codes");
    EXPECT_EQ(project->getRootCode()->getProject(), project);
    for (const auto& code : {project->getMemoCode(), project->getAIMemoCode()}) {
        ASSERT_EQ(code->getMemos().size(), 1u);
        EXPECT_EQ(code->getFirstMemo()->getContentLength(), 0);
        EXPECT_EQ(code->getFirstMemo()->getProject(), project);
    }
    EXPECT_EQ(DocumentRegistry::getAllMemos(project).size(), 2u);
    const auto projects = ProjectRegistry::getProjects();
    EXPECT_EQ(projects.back(), project);
    ProjectRegistry::remove(project);
}

TEST(ProjectRegistryTest, SpecialCommentsCountOnlyPlainMemos)
{
    auto project = ProjectRegistry::create();
    const auto memoCode = project->getMemoCode();
    const auto aiMemoCode = project->getAIMemoCode();
    ProjectRegistry::ensureSpecialCodeComments(project);
    EXPECT_EQ(memoCode->getMemos().size(), 1u) << "a plain memo is there already";

    // With memos and impulses cleared, the impulse added next is all that is left, and the second
    // ensure call has to put a plain memo beside it.
    aiMemoCode->clearMemosAndImpulses();
    aiMemoCode->addMemo(DocumentRegistry::createImpuls(aiMemoCode));
    ProjectRegistry::ensureSpecialCodeComments(project);
    EXPECT_EQ(aiMemoCode->getMemos().size(), 1u) << "an AI impulse is no comment";
    EXPECT_EQ(aiMemoCode->getImpulses().size(), 1u);
    ProjectRegistry::remove(project);
}

TEST_F(FilledProject, RemoveLeavesNoEntryBehind)
{
    // These checks show that there is something to remove; without them the empty results further
    // down would prove nothing.
    const int memoCount = static_cast<int>(DocumentRegistry::getAllMemos(project).size());
    ASSERT_EQ(memoCount, 2);
    ASSERT_FALSE(CodeRegistry::getAllCodes(project).empty());
    ASSERT_EQ(PassageRegistry::getCodings(text).size(), 1u);
    {
        RegistryTrace trace;
        ProjectRegistry::remove(project);
        // Removal runs in two passes: four registries with clear, then all six with bulkClear.
        // Groups and persons appear in the second pass only.
        EXPECT_EQ(trace.calls, (std::vector<std::string>{
                                   "clear:codes", "clear:passages", "clear:metaInfo",
                                   "clear:aiDialogs", "bulk:codes", "bulk:passages", "bulk:groups",
                                   "bulk:persons", "bulk:metaInfo", "bulk:aiDialogs"}));
    }
    const auto projects = ProjectRegistry::getProjects();
    EXPECT_EQ(std::count(projects.begin(), projects.end(), project), 0);
    EXPECT_TRUE(DocumentRegistry::getAllDocuments(project).empty());
    EXPECT_EQ(DocumentRegistry::getRecentText(project), nullptr);
    EXPECT_TRUE(CodeRegistry::getAllCodes(project).empty());
    EXPECT_TRUE(PassageRegistry::getCodings(text).empty());
    EXPECT_FALSE(project->getRootCode()->hasChildren());
    EXPECT_TRUE(AIDialogRegistry::getAllItems(project).empty());
    EXPECT_EQ(AIDialogRegistry::getRecent(project), nullptr);
    const auto recentCode = CodeRegistry::getRecent();
    // The recent code is kept across projects, so it may be null or belong to another one; only a
    // code of the removed project would be wrong. The same goes for the document below.
    EXPECT_TRUE(!recentCode || recentCode->getProject() != project);
    const auto recentDocument = DocumentRegistry::getRecent();
    EXPECT_TRUE(!recentDocument || recentDocument->getProject() != project);
}

TEST_F(FilledProject, ClearRegistriesKeepsTheProjectWithFreshComments)
{
    // Text in the old comment gives the later check for length 0 its meaning: a comment kept as it
    // was would fail it.
    project->getMemoCode()->getFirstMemo()->appendText(L"about all memos");
    // Holding the old memo keeps its address in use, so a new one cannot get the same pointer and
    // upset the EXPECT_NE below.
    const auto oldComment = project->getMemoCode()->getFirstMemo();
    ClearObserver observer;
    ProjectRegistry::enregisterObserver(observer, false);
    {
        RegistryTrace trace;
        ProjectRegistry::clearRegistries(project);
        // Passages go before codes here, the reverse of removal, and only the bulk cleaners run.
        EXPECT_EQ(trace.calls,
                  (std::vector<std::string>{"bulk:passages", "bulk:codes", "bulk:groups",
                                            "bulk:aiDialogs", "bulk:metaInfo", "bulk:persons"}));
    }
    ProjectRegistry::deregisterObserver(observer);
    EXPECT_EQ(observer.seen,
              (std::vector<std::string>{"beforeClear", "afterClearRaw", "afterClearShared"}));

    const auto projects = ProjectRegistry::getProjects();
    EXPECT_EQ(std::count(projects.begin(), projects.end(), project), 1);
    EXPECT_TRUE(DocumentRegistry::getAllTexts(project).empty());
    EXPECT_FALSE(project->getRootCode()->hasChildren());
    EXPECT_TRUE(AIDialogRegistry::getAllItems(project).empty());
    for (const auto& code : {project->getMemoCode(), project->getAIMemoCode()}) {
        ASSERT_EQ(code->getMemos().size(), 1u);
        EXPECT_EQ(code->getFirstMemo()->getContentLength(), 0);
        EXPECT_EQ(registeredMemos(code, project), 1);
    }
    EXPECT_NE(project->getMemoCode()->getFirstMemo(), oldComment);
    // The replaced comments have left the registry as well; with them still entered the count
    // would be 4.
    EXPECT_EQ(DocumentRegistry::getAllMemos(project).size(), 2u);
}

TEST(ProjectRegistryTest, NullAndUnknownProjectsAreIgnored)
{
    ClearObserver observer;
    ProjectRegistry::enregisterObserver(observer, false);
    // Null must be turned away before the first hook fires, since even beforeClear would show up
    // in the recorder.
    ProjectRegistry::clearRegistries(nullptr);
    ProjectRegistry::remove(nullptr);
    ProjectRegistry::ensureSpecialCodeComments(nullptr);
    ProjectRegistry::deregisterObserver(observer);
    EXPECT_TRUE(observer.seen.empty());
}
