/*
 * Exercises the ProjectLoader base class through a stub whose loadProject only sets the name, so
 * no project file has to exist. The tests follow a project's state across a loader's lifetime, the
 * name taken from a path, and the conversion of a version text to an optional int. The fixture
 * adds nothing to XmlTest, which initialises Xerces around the suite.
 */
#include "import/ProjectLoader.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"
#include "import/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

/// Reads nothing; names itself after the file like the real readers.
class StubLoader : public ProjectLoader {
public:
    using ProjectLoader::ProjectLoader;
    bool loadProject(const boost::filesystem::path& path) override
    {
        setProjectName(path);
        return true;
    }
};

class ProjectLoaderTest : public XmlTest {};

}  // namespace

TEST_F(ProjectLoaderTest, ConstructionPutsTheProjectIntoLoadingAndDestructionLeavesIt)
{
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    // A project that started out in LOADING would meet the expectations below without the loader
    // doing anything.
    ASSERT_NE(project->getProjectState(), ProjectState::LOADING);
    {
        StubLoader loader(project);
        EXPECT_EQ(project->getProjectState(), ProjectState::LOADING);
        EXPECT_EQ(loader.getProject(), project);
    }
    EXPECT_EQ(project->getProjectState(), ProjectState::LOADING);
    StubLoader none(nullptr);
    EXPECT_EQ(none.getProject(), nullptr);
    ProjectRegistry::remove(project);
}

TEST_F(ProjectLoaderTest, ProjectNameIsTheFileStem)
{
    StubLoader loader(nullptr);
    EXPECT_EQ(loader.getProjectName(), L"");
    // C3 BC is ü in UTF-8, and only the last extension is dropped, so the ".v3" stays in the name.
    loader.loadProject("/data/Interview \xC3\xBC.v3.q7project");
    EXPECT_EQ(loader.getProjectName(), L"Interview \u00fc.v3");
}

TEST_F(ProjectLoaderTest, MalformedProjectVersionIsNoNumberInsteadOfAnException)
{
    struct Case {
        const char* text;
        std::optional<int> version;
    };
    // White space around the number and a plus sign are accepted, but nothing else may follow and
    // the value must fit an int: 2147483647 passes, 2147483648 gives nullopt.
    const Case cases[] = {
        {"3", 3},
        {" 3\r\n", 3},
        {"+3", 3},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"three", std::nullopt},
        {"3.0", std::nullopt},
        {"3 3", std::nullopt},
        {"0x3", std::nullopt},
        {"-", std::nullopt},
        {"\xEF\xBC\x93", std::nullopt},  // a full-width digit three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProjectLoader::parseProjectVersion(c.text), c.version);
    }
}
