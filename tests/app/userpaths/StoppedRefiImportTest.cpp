// Opening a REFI-QDA archive reads it into a project of its own and replaces the open project
// only once it has been read: a quit at the first, a middle or the last step of its filling, by
// Ctrl+Q answered with Cancel or with Save at the save question and by SIGTERM, with and without
// a change made before (kept at the import's own save question with "Don't save"), leaves the
// project that was open as it was, with its history, its file and its recovery copy, and asks
// no save question for a project without changes.
#include "app/mainframe/MainCommandIds.h"
#include "app/userpaths/StoppedWorkSupport.h"
#include "export/RefiExport.h"
#include "gui/filedialogs/Files.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <wx/filedlg.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <memory>

namespace stoppedrefi {

namespace fs = boost::filesystem;
using stoppedwork::StoppedOperation;

/// The file chooser of File > Open... answered with `file`, and every chooser after it (the
/// imported project's Save As) cancelled, for the holder's lifetime.
class OpensThenCancels {
public:
    explicit OpensThenCancels(const fs::path& file)
    {
        m_previous = Files::setDialogRunner([file, opened = false](wxFileDialog&) mutable {
            if (opened) {
                return Files::DialogOutcome{wxID_CANCEL, {}, wxString(), 0};
            }
            opened = true;
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, wxString(file.wstring())),
                                        wxString(file.parent_path().wstring()), 0};
        });
    }
    ~OpensThenCancels() { Files::setDialogRunner(m_previous); }
    OpensThenCancels(const OpensThenCancels&) = delete;
    OpensThenCancels& operator=(const OpensThenCancels&) = delete;

private:
    Files::DialogRunner m_previous;
};

class StoppedRefiImportTest : public ::testing::Test {
protected:
    void SetUp() override { xercesc::XMLPlatformUtils::Initialize(); }
    void TearDown() override { xercesc::XMLPlatformUtils::Terminate(); }

    TempDir dir;
    const fs::path original = dir / "original.q7project";
    const fs::path own = dir / "own.q7project";
    const fs::path archive = dir / "study.qdpx";
};

}  // namespace stoppedrefi

using namespace stoppedrefi;

TEST_F(StoppedRefiImportTest, AnImportStoppedAtAnyStepLeavesTheOpenProjectItsHistoryAndItsFiles)
{
    stoppedwork::writeTranscript(original, 60, false);
    {
        const fs::path source = dir / "source.q7project";
        stoppedwork::writeTranscript(source, 1200, true);
        const std::shared_ptr<Project> read = stoppedwork::readProject(source);
        ASSERT_TRUE(RefiExport::writeProjectArchive(read, archive));
        ProjectRegistry::remove(read);
    }
    StoppedOperation import;
    import.name = "File > Open... of a REFI-QDA archive";
    import.prepare = [this](MainFrame*) { return std::make_shared<OpensThenCancels>(archive);
};
import.start = [](MainFrame * window) {
    wxCommandEvent command(wxEVT_MENU, MainCommandId::OPEN_PROJECT);
window->ProcessWindowEvent(command);
}
;
import.quitAtStep = stoppedwork::quitWhileFilling;
stoppedwork::checkStoppedAtEveryStep(original, own, {import}, 3);
}
