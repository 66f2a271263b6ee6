// The summary filter panel on a shown frame: the object picked last in any side panel, its row
// with the close box, the toggles and their labels, and the signals it sends.
#include "gui/filters/SummaryFilter.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/Q7Canvas.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include <cstdlib>

#include <map>
#include <memory>
#include <string>

namespace {

using controlstest::waitFor;

// Drives a real filter panel inside a shown frame, partly through its setters and partly through
// simulated mouse clicks. The constructor prepares preferences, language, command stack and active
// project before it creates the panel, then connects one listener for each signal. Every listener
// appends its letter to one string, so a test can compare both which signals came and in which
// order: F filter, T text, G group, C code, A AI dialog. Tests clear that string before the step
// they want to observe.
class SummaryFilterTest : public controlstest::ShownFrameTest {
protected:
    SummaryFilterTest()
    {
        // Preferences and language come before the panel is created, because the button labels are
        // compared with entries of languagePrefs. The files live in a temporary directory that
        // belongs to this test.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        // The code and group commands are executed without naming a stack, so this project's stack
        // is made the default first.
        CommandRegistry::createCommandStack(project);
        CommandRegistry::setDefaultStackFor(project);
        Project::setActiveProject(project);
        text = newText(L"Interview");
        other = newText(L"Second");
        frame->SetSize(wxSize(900, 200));
        filter = SummaryFilter::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(filter, 0, wxEXPAND);
        frame->SetSizer(sizer);
        show();
        // Listeners are connected only after the panel is built and shown, so each test starts
        // with an empty signal string.
        filter->connectFilterAction(FilterAction::FILTER_CHANGED, &SummaryFilterTest::onFilter,
                                    this);
        filter->connectTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED,
                                        &SummaryFilterTest::onText, this);
        filter->connectGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED,
                                         &SummaryFilterTest::onGroup, this);
        filter->connectCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED,
                                        &SummaryFilterTest::onCode, this);
        filter->connectAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED,
                                            &SummaryFilterTest::onDialog, this);
    }
    ~SummaryFilterTest() override
    {
        AIDialogRegistry::clear(project);
        Project::setActiveProject(nullptr);
        CommandRegistry::unsetDefaultStack();
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Text> newText(const std::wstring& name)
    {
        auto created = DocumentRegistry::createText(name, L"words", {0}, project);
        DocumentRegistry::insert(created, -1, project, false);
        return created;
    }
    // The new code is fetched from the registry right after the command ran; keep the two calls
    // together, so that no other code is created between them.
    std::shared_ptr<Code> newCode(const std::wstring& name, const std::shared_ptr<Code>& parent)
    {
        CodeCommand::createNewCodeCommand(name, parent, -1)->execute();
        return CodeRegistry::getRecent();
    }
    SlotResult onFilter(FilterActionSlotData)
    {
        signals += "F";
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onText(TextFilterActionSlotData)
    {
        signals += "T";
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onGroup(GroupFilterActionSlotData)
    {
        signals += "G";
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onCode(CodeFilterActionSlotData)
    {
        signals += "C";
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onDialog(AIDialogFilterActionSlotData)
    {
        signals += "A";
        return SlotResult::NEXT_SLOT;
    }
    // `at` counts from the window's top left corner; left out, it becomes the centre, so a window
    // of 80 by 20 is clicked at (40, 10). The move is handled before the click is sent, so that
    // the window under the pointer already knows of it.
    void clickOn(wxWindow* window, wxPoint at = wxDefaultPosition)
    {
        const wxRect rect = window->GetScreenRect();
        if (at == wxDefaultPosition) {
            at = wxPoint(rect.GetWidth() / 2, rect.GetHeight() / 2);
        }
        simulator.MouseMove(rect.GetLeft() + at.x, rect.GetTop() + at.y);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }
    /// Saves `window` as build/screenshots/summary-filter-<name>.png.
    static void saveScreenshot(wxWindow* window, const char* name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxInitAllImageHandlers();
        const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
        // A fatal assertion needs a function returning void, and it leaves only this helper: the
        // calling test goes on.
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(
            picture.SaveFile(folder + "/summary-filter-" + name + ".png", wxBITMAP_TYPE_PNG));
    }
    static wxString textOf(const char* key) { return languagePrefs->GetPref(key); }
    // The list entries do not keep the texts alive, so the caller must own them; the fixture's
    // fields do.
    void selectText(std::initializer_list<std::shared_ptr<Text>> texts)
    {
        filter->setTextFilterData({FilterData::Texts(texts.begin(), texts.end())});
    }

    TempDir m_settings;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    std::shared_ptr<Text> other;
    SummaryFilter* filter = nullptr;
    std::string signals;
};

}  // namespace

TEST_F(SummaryFilterTest, ANewPanelShowsTheDefaults)
{
    EXPECT_TRUE(filter->getCodingsButton()->isSelected());
    EXPECT_FALSE(filter->getMemosButton()->isSelected());
    EXPECT_FALSE(filter->getCommentsButton()->isSelected());
    EXPECT_FALSE(filter->getCanvas()->IsShown());
    EXPECT_EQ(filter->getCommentsButton()->getLabelText(), textOf("SUMMARY_COMMENTS_BUT"));
    const SummaryFilterData data = filter->getData();
    EXPECT_TRUE(data.showCodings);
    EXPECT_FALSE(data.showMemos);
    EXPECT_FALSE(data.showComments);
}

TEST_F(SummaryFilterTest, TheObjectPickedLastReplacesTheOther)
{
    selectText({text});
    // All four selection signals are sent although only a text was picked, with one filter signal
    // before them and one after.
    EXPECT_EQ(signals, "FTGCAF");
    EXPECT_EQ(filter->getSelectedObject(), std::static_pointer_cast<Memoable>(text));
    EXPECT_TRUE(filter->getCanvas()->IsShown());
    EXPECT_FALSE(filter->getCommentsButton()->IsShown());
    EXPECT_TRUE(filter->getCodingsButton()->IsShown());

    // [T, U] leaves U; [U] again sends nothing; [] empties.
    signals.clear();
    // The first text is already held, so the second is the new entry and replaces it.
    selectText({text, other});
    EXPECT_EQ(filter->getSelectedObject(), std::static_pointer_cast<Memoable>(other));
    signals.clear();
    selectText({other});
    EXPECT_EQ(signals, "");

    // A code from the code system replaces the text.
    auto code = newCode(L"C", project->getRootCode());
    CodeFilterData codes;
    codes.codes = {code};
    filter->setCodeFilterData(codes);
    EXPECT_EQ(filter->getSelectedObject(), std::static_pointer_cast<Memoable>(code));
    EXPECT_TRUE(filter->getTextFilterData().texts.empty());
    // This code has no subcodes, so the comments toggle stays hidden, just as it does for a text.
    EXPECT_FALSE(filter->getCommentsButton()->IsShown());

    // A slice whose first new item has expired changes nothing.
    signals.clear();
    auto gone = std::make_shared<Text>(L"gone", project);
    // The list is filled while the text still exists; the reset below destroys it and leaves an
    // expired first entry. The second entry is alive and not held, yet it is not picked in its
    // place.
    FilterData::Texts expired{gone, text};
    gone.reset();
    filter->setTextFilterData({expired});
    EXPECT_EQ(signals, "");
    EXPECT_EQ(filter->getSelectedObject(), std::static_pointer_cast<Memoable>(code));

    filter->setCodeFilterData(CodeFilterData());
    EXPECT_EQ(filter->getSelectedObject(), nullptr);
    EXPECT_FALSE(filter->getCanvas()->IsShown());
}

TEST_F(SummaryFilterTest, TheCommentsToggleFollowsTheSubcodes)
{
    auto parent = newCode(L"parent", project->getRootCode());
    auto child = newCode(L"child", parent);
    CodeFilterData codes;
    codes.codes = {parent};
    filter->setCodeFilterData(codes);
    EXPECT_TRUE(filter->getCommentsButton()->IsShown());
    EXPECT_EQ(filter->getCommentsButton()->getLabelText(), textOf("SUMMARY_SUBCODE_COMMENTS_BUT"));

    signals.clear();
    // The parent stays selected throughout. Losing its only subcode hides the toggle, and the new
    // subcode further down brings it back, without another call to the setter.
    CodeCommand::createDeleteCodeCommand(child)->execute();
    EXPECT_FALSE(filter->getCommentsButton()->IsShown());
    // Stops the test here if nothing was sent, because back() on an empty string is undefined.
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.back(), 'F');
    newCode(L"again", parent);
    EXPECT_TRUE(filter->getCommentsButton()->IsShown());

    // A group relabels it.
    auto group = GroupRegistry::create(L"G", project, -1, false);
    filter->setGroupFilterData({{group}});
    EXPECT_TRUE(filter->getCommentsButton()->IsShown());
    EXPECT_EQ(filter->getCommentsButton()->getLabelText(), textOf("SUMMARY_GROUP_COMMENTS_BUT"));
    // A member added to the group announces a change.
    signals.clear();
    // The group remains the selected object and only its content changes, so no selection signal
    // accompanies the filter signal.
    GroupCommand::createInsertToGroupCommand(group, text)->execute();
    EXPECT_EQ(signals, "F");
}

TEST_F(SummaryFilterTest, TheMemoCodeForcesMemosOn)
{
    CodeFilterData codes;
    codes.codes = {project->getMemoCode()};
    filter->setCodeFilterData(codes);
    EXPECT_TRUE(filter->getData().showMemos);
    EXPECT_TRUE(filter->getMemosButton()->isSelected());
    EXPECT_FALSE(filter->getCodingsButton()->IsShown());
    EXPECT_FALSE(filter->getCommentsButton()->IsShown());
    // Memos were off before the memo code was picked, so this shows that the forced value does not
    // outlast that code.
    selectText({text});
    EXPECT_FALSE(filter->getData().showMemos);
    EXPECT_FALSE(filter->getMemosButton()->isSelected());
    EXPECT_TRUE(filter->getCodingsButton()->IsShown());
}

TEST_F(SummaryFilterTest, ClicksOnTogglesAndTheCloseBox)
{
    // Without an object a toggle only changes its flag.
    clickOn(filter->getMemosButton());
    EXPECT_TRUE(filter->getData().showMemos);
    EXPECT_EQ(signals, "");
    // The second click brings the flag back to its default for the steps that follow.
    clickOn(filter->getMemosButton());
    EXPECT_FALSE(filter->getData().showMemos);

    selectText({text});
    // Picking the text shows the canvas and hides a toggle. Pending events are handled first,
    // because clickOn reads the button's position on the screen.
    testsupport::waitForInputHandled();
    signals.clear();
    clickOn(filter->getCodingsButton());
    EXPECT_FALSE(filter->getData().showCodings);
    EXPECT_EQ(signals, "F");

    // The close box stands at the right end of the row.
    saveScreenshot(filter, "text");
    signals.clear();
    Q7Canvas* canvas = filter->getCanvas();
    const wxRect row = canvas->getContentRect();
    ASSERT_GT(row.width, 40);
    // The scan clicks from the right edge leftwards in steps of 5 pixels until the object is gone,
    // so the exact place of the close box need not be known. It gives up at the middle: for a row
    // at x 0 with width 200 it tries 195, 190 and so on down to 105.
    for (int x = row.GetRight() - 4; x > row.x + row.width / 2 && filter->getSelectedObject();
         x -= 5) {
        clickOn(canvas, wxPoint(x, row.y + row.height / 2));
    }
    EXPECT_EQ(filter->getSelectedObject(), nullptr);
    EXPECT_FALSE(canvas->IsShown());
    // The string covers all clicks of the scan, so those that missed the box must have sent
    // nothing. Unlike picking a text, closing the row sends no A.
    EXPECT_EQ(signals, "FTGCF");
    // Closing the row leaves the toggles alone: codings were switched off above and stay off.
    EXPECT_FALSE(filter->getData().showCodings);
}

TEST_F(SummaryFilterTest, DeletedObjectsLeaveTheFilter)
{
    auto dialog = AIDialogRegistry::create(L"D", project, -1, false);
    filter->setAIDialogFilterData({{dialog}});
    ASSERT_EQ(filter->getSelectedObject(), std::static_pointer_cast<Memoable>(dialog));
    bool registeredWhenEmptied = false;
    // The probe owns the dialog, so it can still be looked up by pointer while the deletion is
    // running.
    struct Probe {
        std::shared_ptr<AIDialog> dialog;
        std::shared_ptr<Project> project;
        bool* seen;
        SlotResult onChanged(FilterActionSlotData)
        {
            const auto all = AIDialogRegistry::getAllItems(project);
            *seen = std::find(all.begin(), all.end(), dialog) != all.end();
            return SlotResult::NEXT_SLOT;
        }
    } probe{dialog, project, &registeredWhenEmptied};
    // Connected after the dialog was picked, so that only announcements made during the deletion
    // reach the probe.
    filter->connectFilterAction(FilterAction::FILTER_CHANGED, &Probe::onChanged, &probe);
    AIDialogRegistry::remove(dialog);
    // The filter outlives the local probe, so the connection has to end before the probe goes out
    // of scope.
    filter->disconnectFilterAction(FilterAction::FILTER_CHANGED, &Probe::onChanged, &probe);
    EXPECT_EQ(filter->getSelectedObject(), nullptr);
    EXPECT_TRUE(registeredWhenEmptied);
}
