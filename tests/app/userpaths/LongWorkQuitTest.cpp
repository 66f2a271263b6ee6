// The quit during long work, through the main window as start-up builds it: a whole-project
// search, Save As to a new name, an export of the text view and a merge, each quit by the quit
// key, the window's close, SIGTERM and SIGINT while it runs. The window is gone soon after, no
// notice or question opens after the quit but those the row allows, nothing half-written is
// left, and the save the user asked for is written, and said so, before the program ends. The
// rows are rows of the quit table over the program's waits and run through its runner.
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/userpaths/LongWorkQuitSupport.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "files/SafeWriteHook.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/FusionDialogs.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filedialogs/Files.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchViewArea.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "import/Q7ProjectLoader.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/MainWindowId.h"

#include <boost/filesystem/operations.hpp>
#include <wx/filedlg.h>
#include <wx/timer.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace longworkquit {

using quittable::Clock;
using quittable::Road;
using quittable::Row;
using quittable::runTable;
using quittable::textOf;
using quittable::uiText;

/// The file of a project of one transcript of `turns` speaker turns, two speakers and a speaker
/// range per turn: merged into itself, each range meets its twin.
std::string transcriptFile(int turns)
{
    const std::string mark = "\xEF\x91\xB6";
    const std::string words = " so we talked about the shift plan";
    std::string paragraphs;
    std::string ranges;
    int start = 0;
    for (int i = 0; i < turns; ++i) {
        paragraphs += "<q7:p>" + mark + words + "</q7:p>";
        const int length = 1 + static_cast<int>(words.size()) + (i + 1 < turns ? 1 : 0);
        ranges += "<q7:metaInfoRange id=\"mir_" + std::to_string(i) + "\" start=\"" +
                  std::to_string(start) + "\" length=\"" + std::to_string(length) +
                  "\" metaInfo=\"mi_" + std::to_string(i % 2) + "\"/>";
        start += length;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion><q7:persons>"
           "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>"
           "<q7:person id=\"per_1\" name=\"Ben\" document=\"t_0\"/></q7:persons><q7:metaInfos>"
           "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>"
           "<q7:PersonMetaInfo id=\"mi_1\" person=\"per_1\"/></q7:metaInfos><q7:texts>"
           "<q7:text id=\"t_0\" title=\"Interview\"><q7:content>" +
           paragraphs + "</q7:content><q7:metaInfoRanges>" + ranges +
           "</q7:metaInfoRanges></q7:text></q7:texts><q7:dialogs/><q7:codes/><q7:groups/>"
           "</q7:project>\n";
}

}  // namespace longworkquit

using namespace longworkquit;

TEST(LongWorkQuitTest, AQuitEndsTheSearchTheExportAndTheMergeAndWaitsForTheSaveAsItSays)
{
    // The project files are read as the program reads them.
    xercesc::XMLPlatformUtils::Initialize();
    TempDir dir;
    const fs::path exported = dir / "exports" / "Interview.docx";
    const fs::path saved = dir / "saves" / "saved.q7project";
    const fs::path merged = dir / "merges" / "interview.q7project";
    fs::create_directories(exported.parent_path());
    fs::create_directories(saved.parent_path());
    fs::create_directories(merged.parent_path());
    std::string mergedBefore;
    // The wait for the save was said, and the write went on after it.
    const auto said = std::make_shared<std::atomic<bool>>(false);
    const std::vector<Row> rows = {
        {"a whole-project search",
         false,
         {},
         [](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             showTranscript(window, 3000);
             auto* search = dynamic_cast<SearchViewArea*>(
                 window->getViewPanelArea()->getView(SearchViewArea::VIEW_ID));
             EXPECT_NE(search, nullptr);
             if (search == nullptr) {
                 quit();
                 return nullptr;
             }
             wxUIActionSimulator simulator;
             mainframetest::clickCentre(simulator,
                                        window->getViewSelector()->getTab(SearchViewArea::VIEW_ID));
             testsupport::waitForInputHandled();
             search->getFilter()->getTermField()->getTextCtrl()->SetValue("the");
             search->getFilter()->getTermField()->getTextCtrl()->SetFocus();
             testsupport::waitForInputHandled();
             // The search answers every event between its steps: its own.
             auto inSearch = std::make_shared<QuitInLongWork>(
                 [](const LongWork& work) { return work.getAnswer() == LongWork::Answer::ALL; },
                 quit, 2);
             simulator.Char(WXK_RETURN);
             return inSearch;
         },
         {},
         {},
         true},
        {"an export of the text view as a Word document",
         false,
         {},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             showTranscript(window, 5000);
             const auto chooses = std::make_shared<Chooses>(exported);
             const auto inExport = std::make_shared<QuitInLongWork>(
                 [](const LongWork& work) { return work.getText() == uiText("EXPORT_RUNNING"); },
                 quit, 2);
             wxCommandEvent command(wxEVT_BUTTON, MainCommandId::EXPORT_CURRENT_VIEW);
             window->ProcessWindowEvent(command);
             EXPECT_TRUE(inExport->taken()) << "the export had the quit";
             return std::make_shared<
                 std::pair<std::shared_ptr<Chooses>, std::shared_ptr<QuitInLongWork>>>(chooses,
                                                                                       inExport);
         },
         [&] {
             // Nothing half-written: the folder holds neither the document nor a part of it.
             EXPECT_EQ(filesIn(exported.parent_path()), std::vector<std::string>{});
         },
         {},
         true},
        {"Save As to a new name",
         false,
         {"PROJECT_SAVE_CLOSE_WAIT"},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             showTranscript(window, 500);
             fs::remove(saved);
             // The write goes on once the wait was said: the quit came while it ran.
             *said = false;
             setSafeWriteHook([said](const fs::path&) {
                 const Clock::time_point until = Clock::now() + std::chrono::seconds(30);
                 while (!*said && Clock::now() < until) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 }
             });
             auto watch = std::make_shared<wxTimer>();
             watch->Bind(wxEVT_TIMER, [said](wxTimerEvent&) {
                 for (wxWindow* each : wxTopLevelWindows) {
                     auto* dialog = dynamic_cast<MessageDlg*>(each);
                     if (dialog != nullptr && dialog->IsShown() &&
                         textOf(dialog).Contains(uiText("PROJECT_SAVE_CLOSE_WAIT"))) {
                         *said = true;
                     }
                 }
             });
             watch->Start(20);
             const auto chooses = std::make_shared<Chooses>(saved);
             const auto inSave = std::make_shared<QuitInLongWork>(
                 [](const LongWork& work) { return work.getOnQuit() == LongWork::OnQuit::FINISH; },
                 quit);
             wxCommandEvent command(wxEVT_MENU, MainCommandId::SAVE_AS);
             window->ProcessWindowEvent(command);
             struct Kept {
                 std::shared_ptr<std::atomic<bool>> said;
                 std::shared_ptr<wxTimer> watch;
                 std::shared_ptr<Chooses> chooses;
                 std::shared_ptr<QuitInLongWork> inSave;
                 ~Kept()
                 {
                     watch->Stop();
                     setSafeWriteHook({});
                 }
             };
             return std::make_shared<Kept>(said, watch, chooses, inSave);
         },
         [&] {
             EXPECT_TRUE(*said) << "the wait for the save was said";
             // Written whole before the program ended.
             const std::shared_ptr<Project> project = ProjectRegistry::create();
             Q7ProjectLoader loader(project);
             EXPECT_TRUE(loader.loadProject(saved)) << "the saved file loads";
             EXPECT_EQ(DocumentRegistry::getAllTexts(project).size(), 1u);
             ProjectRegistry::remove(project);
         },
         {},
         true},
        {"File > Merge project... of a transcript into itself",
         false,
         {},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             mergedBefore = transcriptFile(1000);
             std::ofstream(merged.string(), std::ios::binary) << mergedBefore;
             window->loadProject(merged);
             testsupport::waitForInputHandled();
             setFusionDialogs(std::make_unique<MergeAnswers>());
             const auto chooses = std::make_shared<Chooses>(merged);
             // Well into the merge: what it did is taken back.
             const auto inMerge = std::make_shared<QuitInLongWork>(
                 [](const LongWork& work) { return work.getText() == uiText("FUSION_RUNNING"); },
                 quit, 3);
             wxCommandEvent command(wxEVT_MENU, MainCommandId::MERGE_PROJECT);
             window->ProcessWindowEvent(command);
             EXPECT_TRUE(inMerge->taken()) << "the merge had the quit";
             struct Kept {
                 std::shared_ptr<Chooses> chooses;
                 std::shared_ptr<QuitInLongWork> inMerge;
                 ~Kept() { setFusionDialogs(nullptr); }
             };
             return std::make_shared<Kept>(chooses, inMerge);
         },
         [&] {
             // The project's own file is as it was, and nothing asked to save the half merge.
             std::ifstream in(merged.string(), std::ios::binary);
             const std::string after((std::istreambuf_iterator<char>(in)), {});
             EXPECT_EQ(after, mergedBefore);
         },
         {},
         true},
    };
    runTable(rows);
    xercesc::XMLPlatformUtils::Terminate();
}
