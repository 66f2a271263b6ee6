// A project read from a file and then closed must be freed with every item it had.
#include "export/Q7ProjectXmlBuilder.h"
#include "export/RichProject.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Writes a sample project to a file, loads it into a fresh project and closes that one again. Only
// weak pointers leave the inner scope, one to the project and one to an item of each kind checked,
// so they keep nothing alive themselves. Whatever has not expired at the end is still owned by a
// registry, a static or a cycle of shared pointers.
class LoadedProjectLifetimeTest : public XmlTest {};
}  // namespace

TEST_F(LoadedProjectLifetimeTest, AClosedProjectIsFreedWithItsItems)
{
    TempDir dir;
    boost::filesystem::path file;
    {
        const auto written = RichProject::build();
        file = dir.path() / "p.q7project";
        ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(written, file));
        ProjectRegistry::remove(written);
    }
    std::weak_ptr<Project> project;
    std::weak_ptr<Code> rootCode;
    std::weak_ptr<Code> code;
    std::weak_ptr<Text> text;
    std::weak_ptr<Passage> passage;
    std::weak_ptr<AIDialog> dialog;
    {
        const auto loaded = ProjectRegistry::create();
        Q7ProjectLoader loader(loaded);
        // The result is dropped because the assertions below show whether texts, codes and dialogs
        // arrived.
        static_cast<void>(loader.loadProject(file));
        ASSERT_FALSE(DocumentRegistry::getAllTexts(loaded).empty());
        ASSERT_FALSE(loaded->getCodes().empty());
        ASSERT_FALSE(AIDialogRegistry::getAllItems(loaded).empty());
        project = loaded;
        rootCode = loaded->getRootCode();
        code = loaded->getCodes().front();
        // Without a break, the last text that has passages wins; text and passage are set
        // together.
        for (const auto& each : DocumentRegistry::getAllTexts(loaded)) {
            const auto passages = PassageRegistry::getPassages(each);
            if (!passages.empty()) {
                text = each;
                passage = passages.front();
            }
        }
        // A weak pointer never assigned also counts as expired, so without this check the final
        // expectations could pass with no passage found.
        ASSERT_FALSE(passage.expired());
        dialog = AIDialogRegistry::getAllItems(loaded).front();
        Project::setActiveProject(loaded);
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(loaded);
    }
    // The registry keeps the project created last, removed or not.
    ProjectRegistry::remove(ProjectRegistry::create());
    EXPECT_TRUE(project.expired());
    EXPECT_TRUE(rootCode.expired());
    EXPECT_TRUE(code.expired());
    EXPECT_TRUE(text.expired());
    EXPECT_TRUE(passage.expired());
    EXPECT_TRUE(dialog.expired());
}
