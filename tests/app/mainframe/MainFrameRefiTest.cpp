// The REFI-QDA export through the real main window: the archive's entries read back by an
// independent zip reader, the target's permissions kept, and a failure injected half-way that
// leaves the old file and no temporary file behind.
#include "MainFrameTestSupport.h"

#include "app/mainframe/SidePanelManagers.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "files/SafeWriteHook.h"
#include "gui/filedialogs/Files.h"
#include "settings/PreferenceManager.h"
#include "support/ArchiveReading.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <wx/filedlg.h>

#include <boost/filesystem.hpp>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using mainframetest::MainFrameTest;
using testsupport::listArchive;
using testsupport::readBytes;

namespace {

/// The main window with the REFI hints switched off and the save dialog answering with a
/// target in a folder of its own (first filter: ".qdpx").
class MainFrameRefiTest : public MainFrameTest {
protected:
    MainFrameRefiTest()
    {
        // With both hints hidden, no message waits for an answer in the middle of an export.
        mainPrefs->ChangePref(PREFID_HIDE_REFI_HINT, "1");
        mainPrefs->ChangePref(PREFID_HIDE_QDC_HINT, "1");
        target = m_folder.path() / "study.qdpx";
        // `answer` and `target` are read at each call, so a test can switch to cancelling after
        // the runner is installed.
        m_previousRunner = Files::setDialogRunner([this](wxFileDialog&) {
            if (!answer) {
                return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
            }
            wxArrayString paths;
            paths.Add(wxString(target.string()));
            return Files::DialogOutcome{wxID_OK, paths, wxString(m_folder.path().string()), 0};
        });
        showAt(1400, 900);
        TextManager* texts = MainFrame::getTextManager();
        // Two sources with content; the archive test below counts on exactly two plain texts and
        // two Word copies.
        for (const char* media : {"/media/Interview A.mp3", "/media/Interview B.mp3"}) {
            texts->newText(false, false, media)
                ->setContent(std::vector<std::wstring>{L"First answer.", L"Second answer."});
        }
    }
    ~MainFrameRefiTest() override
    {
        // Clears the hook here as well, since a failed ASSERT can end a test before its own
        // clean-up. The destructor still runs then.
        setSafeWriteHook({});
        Files::setDialogRunner(m_previousRunner);
    }

    // Counts everything directly in the target's folder, so a temporary file left beside the
    // target raises the number above one.
    std::size_t folderEntries() const
    {
        return static_cast<std::size_t>(
            std::distance(boost::filesystem::directory_iterator(m_folder.path()),
                          boost::filesystem::directory_iterator()));
    }

    TempDir m_folder;
    Files::DialogRunner m_previousRunner;
    boost::filesystem::path target;
    bool answer = true;
};

TEST_F(MainFrameRefiTest, TheArchiveHoldsTheProjectDocumentAndTheSourcesDeflated)
{
    const std::size_t projects = ProjectRegistry::getProjects().size();
    ASSERT_TRUE(main->exportQdpx());
    // Each line holds an entry's name and its zip compression method, where 8 means deflated. The
    // order is that of the archive: the project document comes first, then the folder, then its
    // files.
    const std::string listing = listArchive(target);
    std::istringstream lines(listing);
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "project.qde 8");
    // The space after the slash makes this the folder entry itself and not a file in it; its
    // method is left open.
    EXPECT_EQ(second.rfind("sources/ ", 0), 0u) << second;
    int plain = 0;
    int word = 0;
    // The first two lines are already taken from the stream, so the loop sees only the files. An
    // entry outside "sources/" fails here.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("sources/", 0), 0u) << line;
        plain += line.find(".txt 8") != std::string::npos ? 1 : 0;
        word += line.find(".docx 8") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(word, 2) << "a Word copy beside the plain text of each source";
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects) << "the snapshot is removed";
    EXPECT_EQ(folderEntries(), 1u) << "no temporary file beside the target";
}

TEST_F(MainFrameRefiTest, ExportingOverAFileKeepsItsPermissionsAndAFailureKeepsTheOldFile)
{
    {
        // The stream closes with this block, so "old" is on disk before the mode is changed and
        // the export replaces the file.
        std::ofstream(target.string()) << "old";
    }
    // A mode that differs from the usual 0644 of a new file and 0600 of a temporary one, so
    // finding it afterwards shows that it was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(main->exportQdpx());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const std::string before = readBytes(target);
    const std::size_t projects = ProjectRegistry::getProjects().size();
    // Throws in the course of the write. The export has to catch this, return false, remove its
    // temporary file and its snapshot project, and leave the target as it was.
    setSafeWriteHook([](const boost::filesystem::path&) { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(main->exportQdpx());
    setSafeWriteHook({});
    // Compared with the bytes of the first successful export, not with "old", which that export
    // has already replaced.
    EXPECT_EQ(readBytes(target), before);
    EXPECT_EQ(folderEntries(), 1u);
    EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);

    // The hook is cleared by now, so the false result can only come from the cancelled dialog.
    answer = false;
    EXPECT_FALSE(main->exportQdpx()) << "a cancelled dialog writes nothing";
    EXPECT_EQ(readBytes(target), before);
}

}  // namespace
