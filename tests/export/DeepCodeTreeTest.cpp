// A code tree nested through the codes' parent references is as deep as the file makes it,
// whatever the nesting of its XML: the reader opens it up to its limit, saves and reopens it,
// and refuses a deeper one with the reason, in time and memory proportional to the file. A
// REFI-QDA file nests the same tree as elements: it makes the round trip up to the same limit.
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "export/RefiExport.h"
#include "import/Q7ProjectLoader.h"
#include "import/RefiProjectLoader.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

/// A project file of one text and `levels` codes, each one the parent of the next.
std::string projectWithCodeChain(int levels)
{
    // The codes are written as siblings and only the parent attribute nests them. Three levels
    // give c_0 without a parent, c_1 under c_0 and c_2 under c_1.
    std::string codes;
    // Only a starting size: the element of code 99999 takes 62 characters, and the string grows as
    // needed.
    codes.reserve(static_cast<std::size_t>(levels) * 48);
    for (int i = 0; i < levels; ++i) {
        codes += "<q7:code id=\"c_" + std::to_string(i) + "\" name=\"L" + std::to_string(i) +
                 "\" pos=\"0\"" +
                 (i == 0 ? std::string() : " parent=\"c_" + std::to_string(i - 1) + "\"") + "/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion>"
           "<q7:persons/><q7:metaInfos/><q7:texts><q7:text id=\"t_0\" title=\"T\"><q7:content>"
           "<q7:p>a b c</q7:p></q7:content></q7:text></q7:texts><q7:dialogs/><q7:codes>" +
           codes + "</q7:codes><q7:groups/></q7:project>\n";
}

/// The depth of the deepest code, walked along the first children.
int chainDepth(const std::shared_ptr<Project>& project)
{
    // The project's root code is not counted, so a project without codes has depth 0. For a chain
    // of three, the steps to c_0, c_1 and c_2 give 3. The walk is a loop rather than a recursion,
    // so a deep tree costs no stack, and it gives the full depth only where the first child leads
    // to the deepest code, as in a chain.
    int depth = 0;
    for (std::shared_ptr<Code> code = project->getRootCode(); code->hasChildren();
         code = code->getChild(0)) {
        ++depth;
    }
    return depth;
}

class DeepCodeTreeTest : public XmlTest {
protected:
    TempDir m_dir;
};

}  // namespace

TEST_F(DeepCodeTreeTest, ATreeAsDeepAsTheLimitOpensSavesAndOpensAgain)
{
    // Taken from the loader, so the test stays on the boundary when the limit changes.
    const int levels = Q7ProjectLoader::MAX_CODE_DEPTH;
    m_dir.writeFile("deep.q7project", projectWithCodeChain(levels));
    const auto project = ProjectRegistry::create();
    {
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(m_dir.path() / "deep.q7project"))
            << loader.getResult().message();
    }
    // Count and depth together prove the shape: as many codes as levels, all of them on one path,
    // with none lost or hung elsewhere.
    EXPECT_EQ(CodeRegistry::getAllCodes(project).size(), static_cast<std::size_t>(levels));
    EXPECT_EQ(chainDepth(project), levels);

    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, m_dir.path() / "saved.q7project"));
    // The first project is gone before the saved file is read, so the depth below can come only
    // from that file.
    ProjectRegistry::remove(project);

    const auto reopened = ProjectRegistry::create();
    {
        Q7ProjectLoader loader(reopened);
        ASSERT_TRUE(loader.loadProject(m_dir.path() / "saved.q7project"))
            << loader.getResult().message();
    }
    EXPECT_EQ(chainDepth(reopened), levels);
    ProjectRegistry::remove(reopened);
}

TEST_F(DeepCodeTreeTest, ADeeperTreeIsRefusedWithTheReason)
{
    // One level past the limit pins the boundary. The two large sizes would make a reader that
    // recurses per level, or walks up to the root for each code, run out of stack or time.
    for (const int levels : {Q7ProjectLoader::MAX_CODE_DEPTH + 1, 10000, 100000}) {
        SCOPED_TRACE(levels);
        m_dir.writeFile("deeper.q7project", projectWithCodeChain(levels));
        const auto project = ProjectRegistry::create();
        Q7ProjectLoader loader(project);
        EXPECT_FALSE(loader.loadProject(m_dir.path() / "deeper.q7project"));
        const LoadResult& result = loader.getResult();
        EXPECT_EQ(result.getKey(), "LOAD_ERROR_CODES_TOO_DEEP") << result.message();
        // An assertion that ends the test, since the next lines index both arguments: the file
        // name without its folder, and the limit.
        ASSERT_EQ(result.getArguments().size(), 2u);
        EXPECT_EQ(result.getArguments()[0].utf8_string(), "deeper.q7project");
        EXPECT_EQ(result.getArguments()[1].utf8_string(),
                  std::to_string(Q7ProjectLoader::MAX_CODE_DEPTH));
        // A refused file leaves no part of its tree behind in the project.
        EXPECT_TRUE(CodeRegistry::getAllCodes(project).empty());
        ProjectRegistry::remove(project);
    }
}

TEST_F(DeepCodeTreeTest, ATreeAsDeepAsTheLimitMakesTheRoundTripThroughREFIQDA)
{
    m_dir.writeFile("deep.q7project", projectWithCodeChain(Q7ProjectLoader::MAX_CODE_DEPTH));
    const auto project = ProjectRegistry::create();
    {
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(m_dir.path() / "deep.q7project"))
            << loader.getResult().message();
    }
    // The archive and the code book are separate writers, so both are made from the same project
    // and each is read back below.
    ASSERT_TRUE(RefiExport::writeProjectArchive(project, m_dir.path() / "deep.qdpx"));
    ASSERT_TRUE(RefiExport::writeCodebook(project, m_dir.path() / "deep.qdc"));
    ProjectRegistry::remove(project);
    for (const char* file : {"deep.qdpx", "deep.qdc"}) {
        SCOPED_TRACE(file);
        // This loader makes its own project instead of filling a given one, so each pass has to
        // remove that project from the registry itself.
        RefiProjectLoader loader;
        ASSERT_TRUE(loader.loadProject(m_dir.path() / file)) << loader.getResult().message();
        EXPECT_EQ(chainDepth(loader.getProject()), Q7ProjectLoader::MAX_CODE_DEPTH);
        ProjectRegistry::remove(loader.getProject());
    }
}

TEST_F(DeepCodeTreeTest, AREFIQDACodeTreeDeeperThanTheLimitIsRefusedWithTheReason)
{
    // Each level a code, with a description at the bottom: as deep as a code book nests.
    for (const int levels : {Q7ProjectLoader::MAX_CODE_DEPTH + 1, 100000}) {
        SCOPED_TRACE(levels);
        std::string codes;
        // All opening tags come first and all closing tags after the description, so two levels
        // give Code, Code, Description, then two ends. Nesting of the elements is the nesting of
        // the codes here.
        for (int i = 0; i < levels; ++i) {
            char guid[40];
            // The index padded to 12 digits gives each code its own guid: code 1 ends in
            // 000000000001. With its 36 characters and the terminator it fits the buffer of 40.
            std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", i);
            codes += std::string("<Code guid=\"") + guid + "\" name=\"L\" isCodable=\"true\">";
        }
        // The description lies one element deeper than the last code. With CodeBook and Codes
        // around them, the file nests levels + 3 elements.
        codes += "<Description>bottom</Description>";
        for (int i = 0; i < levels; ++i) {
            codes += "</Code>";
        }
        m_dir.writeFile("deeper.qdc", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CodeBook "
                                      "xmlns=\"urn:QDA-XML:codebook:1.0\" origin=\"x\"><Codes>" +
                                          codes + "</Codes></CodeBook>\n");
        RefiProjectLoader loader;
        EXPECT_FALSE(loader.loadProject(m_dir.path() / "deeper.qdc"));
        const LoadResult& result = loader.getResult();
        ASSERT_EQ(result.getArguments().size(), 2u) << result.message();
        EXPECT_EQ(result.getArguments()[0].utf8_string(), "deeper.qdc");
        // Just past the code limit the file must still parse: its MAX_CODE_DEPTH + 4 nested
        // elements have to stay within MAX_ELEMENT_DEPTH, or the message would name the element
        // limit instead of the code limit.
        if (levels == Q7ProjectLoader::MAX_CODE_DEPTH + 1) {
            EXPECT_EQ(result.getKey(), "LOAD_ERROR_CODES_TOO_DEEP");
            EXPECT_EQ(result.getArguments()[1].utf8_string(),
                      std::to_string(Q7ProjectLoader::MAX_CODE_DEPTH));
        } else {
            // Far deeper: the parse stops at the reader's depth.
            EXPECT_EQ(result.getKey(), "LOAD_ERROR_TOO_DEEP");
            EXPECT_EQ(result.getArguments()[1].utf8_string(),
                      std::to_string(RefiProjectLoader::MAX_ELEMENT_DEPTH));
        }
        // Both refusals leave the loader's project in place but without codes, so it can be asked
        // here and must still be removed.
        EXPECT_TRUE(CodeRegistry::getAllCodes(loader.getProject()).empty());
        ProjectRegistry::remove(loader.getProject());
    }
}
