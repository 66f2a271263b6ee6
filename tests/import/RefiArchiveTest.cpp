#include "import/RefiArchive.h"

#include "import/RefiTestSupport.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

TEST(RefiArchiveTest, EntryNamesAreConfinedToTheFolder)
{
    using Steps = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        Steps expected;
    };
    const Case cases[] = {
        {"project.qde", Steps({"project.qde"})},
        {"sources/a.txt", Steps({"sources", "a.txt"})},
        {"./sources//a.txt", Steps({"sources", "a.txt"})},
        {"sources\\a.txt", Steps({"sources", "a.txt"})},
        {"sources/", Steps({"sources"})},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"../x", std::nullopt},
        {"sources/../../x", std::nullopt},
        {"..\\x", std::nullopt},
        {"\\x", std::nullopt},
        {"C:/x", std::nullopt},
        {"C:x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefiArchive::safeSteps(c.name), c.expected);
    }
}

TEST(RefiArchiveTest, UnpacksIntoAPrivateFolderThatGoesWithTheObject)
{
    TempDir dir;
    writeZip(dir / "a.qdpx", {{"project.qde", "<x/>"}, {"Sources/", ""}, {"Sources/A.txt", "a"}});
    boost::filesystem::path folder;
    {
        RefiArchive archive(dir / "a.qdpx");
        folder = archive.getFolder();
        EXPECT_NE(folder.parent_path(), dir.path());
        EXPECT_EQ(boost::filesystem::status(folder).permissions(), boost::filesystem::owner_all);
        const auto found = archive.find("sources/a.TXT");
        ASSERT_TRUE(found);
        std::ifstream in(found->string());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");
        EXPECT_FALSE(archive.find("sources/../project.qde"));
        EXPECT_FALSE(archive.find("missing.txt"));
    }
    EXPECT_FALSE(boost::filesystem::exists(folder));
    RefiArchive second(dir / "a.qdpx");
    EXPECT_NE(second.getFolder(), folder) << "every archive gets a fresh folder";
}
