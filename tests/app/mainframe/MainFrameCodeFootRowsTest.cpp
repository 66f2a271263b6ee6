// The code panel's foot rows (the AI impulses and the memos) in the main window at the size it
// opens with on a screen of 1600 × 1000: they show the names and counts of the project the
// window starts with, as wide as the code rows above them and with nothing cut.
#include "MainFrameTestSupport.h"

#include "app/StartupUtils.h"
#include "commands/CodeCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/LanguageText.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/painted/Painted.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/utils/TextFitProbe.h"
#include "support/EventWaits.h"

#include <wx/dc.h>

#include <algorithm>
#include <map>
#include <vector>

using mainframetest::FeatureSwitch;
using mainframetest::MainFrameTest;
using mainframetest::useMode;

namespace {

/// The texts each window drew and those its drawing cut, while installed.
class FootRowProbe : public TextFitProbe {
public:
    FootRowProbe() : m_previous(TextFitProbe::install(this)) {}
    ~FootRowProbe() override { TextFitProbe::install(m_previous); }
    FootRowProbe(const FootRowProbe&) = delete;
    FootRowProbe& operator=(const FootRowProbe&) = delete;

    void textDrawn(wxDC& dc, const wxString& text, const wxRect&) override
    {
        drawn[dc.GetWindow()].push_back(text);
    }
    void textCut(wxDC& dc, const wxString& shown) override { cut[dc.GetWindow()].push_back(shown); }
    void wordBroken(wxDC& dc, const wxString& text) override
    {
        cut[dc.GetWindow()].push_back(text);
    }
    void roomEntered(wxDC&, const wxRect&, const wxString&, bool) override {}
    void roomLeft() override {}

    /// What `window` drew, its pieces joined by blanks.
    wxString shown(const wxWindow* window) const
    {
        wxString all;
        const auto found = drawn.find(window);
        if (found != drawn.end()) {
            for (const wxString& text : found->second) {
                all += (all.empty() ? "" : " ") + text;
            }
        }
        return all;
    }

    std::map<const wxWindow*, std::vector<wxString>> drawn;
    std::map<const wxWindow*, std::vector<wxString>> cut;

private:
    TextFitProbe* m_previous;
};

class MainFrameCodeFootRowsTest : public MainFrameTest {
protected:
    MainFrameCodeFootRowsTest()
    {
        useMode(GlobalMode::ANALYSIS);
        // The size start-up gives the window on a screen of 1600 × 1000 with fresh settings.
        const wxSize screen(1600, 1000);
        const StartupUtils::InitialSize initial = StartupUtils::initialWindowSize(-1, -1, screen);
        showAt(StartupUtils::placedWindowWidth(initial, main->getScaledCollapseThreshold(),
                                               main->getScaledMinWidth(), screen.x),
               initial.size.y);
        codes = MainFrame::getCodeManager();
        project = Project::getActiveProject();
    }

    /// The screen rectangle of a row of the code panel's list or of one of its foot rows.
    static wxRect onScreen(Q7Canvas* canvas, Painted* row)
    {
        const auto scope =
            canvas->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
        if (!scope) {
            return wxRect();
        }
        return wxRect(canvas->virtualToScreenPos(scope->getRect().GetPosition()),
                      scope->getRect().GetSize());
    }

    /// Paints the foot rows' canvases anew under `probe`.
    void paintFootRows(FootRowProbe& probe)
    {
        for (wxPGFComponent* canvas : {codes->getMemoCanvas(), codes->getAIMemoCanvas()}) {
            probe.drawn.erase(canvas);
            probe.cut.erase(canvas);
            canvas->Refresh();
            canvas->Update();
        }
        controlstest::waitFor(
            [&] {
                return probe.drawn.count(codes->getMemoCanvas()) > 0 &&
                       probe.drawn.count(codes->getAIMemoCanvas()) > 0;
            },
            3000);
    }

    FeatureSwitch m_impulses{FeatureId::AI_SHORT_IMPULSE_READ, true};
    CodeManager* codes = nullptr;
    std::shared_ptr<Project> project;
};

TEST_F(MainFrameCodeFootRowsTest, TheStartProjectsFootRowsShowNameAndCountWholeAsWideAsTheCodeRows)
{
    ASSERT_TRUE(codes->getMemoCanvas()->IsShownOnScreen());
    ASSERT_TRUE(codes->getAIMemoCanvas()->IsShownOnScreen());
    const auto created = CodeCommand::createNewCodeCommand(L"Workload", project->getRootCode(), -1);
    created->execute();
    testsupport::waitForInputHandled();
    Painted* codeRow = managertest::rowOf(codes, created->getCreatedCode()->getId());
    ASSERT_NE(codeRow, nullptr);
    const wxRect code = onScreen(codes->getCanvas(), codeRow);
    ASSERT_FALSE(code.IsEmpty());

    // A memo of a text of the project the window started with counts in the memo row.
    const auto text =
        DocumentRegistry::createText(L"Interview", L"Words of the interview.", {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    ASSERT_TRUE(PassageCommand::executeNewComment(text, Range(0, 5)));
    testsupport::waitForInputHandled();

    struct Case {
        const char* row;
        PaintedCode* painted;
        wxPGFComponent* canvas;
        std::shared_ptr<Code> code;
        wxString name;
        wxString count;
    };
    const Case cases[] = {
        {"AI impulses", codes->getAIMemoRow(), codes->getAIMemoCanvas(), project->getAIMemoCode(),
         "Impulses", "0"},
        {"memos", codes->getMemoRow(), codes->getMemoCanvas(), project->getMemoCode(),
         wxString(languageText("ALL_MEMOS")), "1"},
    };
    FootRowProbe probe;
    paintFootRows(probe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.painted->getCode().lock(), c.code);
        const wxString shown = probe.shown(c.canvas);
        EXPECT_TRUE(shown.Contains(c.name)) << shown;
        const std::vector<wxString>& pieces = probe.drawn[c.canvas];
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), c.count), pieces.end()) << shown;
        EXPECT_EQ(probe.cut.count(c.canvas), 0u) << probe.cut[c.canvas].front();
        const wxRect foot = onScreen(c.canvas, c.painted);
        EXPECT_NEAR(foot.x, code.x, 1);
        EXPECT_NEAR(foot.GetRight(), code.GetRight(), 1);
    }
}

}  // namespace
