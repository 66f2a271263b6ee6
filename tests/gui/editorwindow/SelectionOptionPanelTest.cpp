// The floating panel at the end of a selection: its controls, place, AI menu and keys, with
// pictures in build/screenshots/selection-panel-*.png.
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "AIReadyTestSupport.h"
#include "TypingTestSupport.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/PersonsDropDownCtrl.h"
#include "gui/popups/Q7MenuPopup.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/StatusManager.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace editorwintest {
namespace {

wxString selectionPanelScreenshots()
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

class SelectionOptionPanelTest : public TypingTest {
protected:
    SelectionOptionPanelTest() { wxInitAllImageHandlers(); }
    ~SelectionOptionPanelTest() override {}

    /// A text view's editor (memos, panel play button) with the range selected and painted.
    Editor* selectIn(const std::shared_ptr<Text>& text, const Range& range)
    {
        Editor* editor = open(text, 0, Editor::STYLE_PANEL_PLAY | Editor::STYLE_CREATE_MEMOS);
        select(editor, text, range);
        return editor;
    }
    void select(Editor* editor, const std::shared_ptr<Text>& text, const Range& range)
    {
        editor->clearSelections();
        editor->addSelection(text, range);
        editor->selectCurrentSelection();
        editor->Refresh();
        settle(150);
    }

    static SelectionOptionPanel* panelOf(Editor* editor)
    {
        return editor->getSelectionOptionPanel();
    }
    static wxRect endOf(Editor* editor) { return editor->getPassageHandler()->getEndCaretRect(); }

    void save(wxWindow* window, const std::string& name)
    {
        SCOPED_TRACE(name);
        WindowCapture::movePointerAway();
        window->Refresh();
        const wxImage image = WindowCapture::captureWhenSettled(window, 5000);
        ASSERT_TRUE(image.IsOk());
        EXPECT_TRUE(image.SaveFile(
            selectionPanelScreenshots() + "/selection-panel-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    /// What the screen shows in the rectangle (a popup lies over its parent window).
    void saveScreenArea(const wxRect& area, const std::string& name)
    {
        settle(200);
        wxBitmap bitmap(area.GetSize());
        {
            wxMemoryDC memory(bitmap);
            wxScreenDC screen;
            memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
        }
        EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(
            selectionPanelScreenshots() + "/selection-panel-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    void clickOn(wxWindow* window) { clickInMiddleOf(m_sim, window); }

    GlobalCatcherEventFilter m_filter;
    wxUIActionSimulator m_sim;

private:
    AIReady m_aiReady;
    EnglishTexts m_english;
};

TEST_F(SelectionOptionPanelTest, ShownRightOfTheSelectionsEndWithMemoAIAndPlay)
{
    auto text = textOf(L"We grew up in the village, and the school was far away.\u2029Every "
                       L"morning we walked over the hill.");
    Editor* editor = selectIn(text, Range(3, 16));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->getMemoButton()->IsShown());
    EXPECT_TRUE(panel->getAiButton()->IsShown());
    EXPECT_TRUE(panel->getPlayButton()->IsShown());
    EXPECT_FALSE(panel->getSpeakerDropDown()->IsShown());
    EXPECT_FALSE(panel->getSeparator(0)->IsShown());
    EXPECT_TRUE(panel->getSeparator(1)->IsShown());
    EXPECT_TRUE(panel->getSeparator(2)->IsShown());
    const wxRect end = endOf(editor);
    EXPECT_GT(panel->GetPosition().x, end.x);
    EXPECT_EQ(panel->GetPosition().y, end.y - 1);
    save(editor, "analysis");

    // Blank selections hide it.
    select(editor, text, Range(2, 1));
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(SelectionOptionPanelTest, NearTheRightEdgeLeftAndBelowNearTheBottomAbove)
{
    std::wstring content;
    for (int i = 0; i < 40; ++i) {
        content +=
            L"line " + std::to_wstring(i) +
            L" with enough words to reach far to the right "
            L"edge of this editor window so that it wraps xxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2029";
    }
    content.pop_back();
    auto text = textOf(content);
    Editor* editor = open(text, 0, Editor::STYLE_PANEL_PLAY | Editor::STYLE_CREATE_MEMOS);
    SelectionOptionPanel* panel = panelOf(editor);

    // The end of the first paragraph's first line lies near the right edge.
    Block* first = editor->getFirstBlock();
    int nearRight = first->getStart();
    for (int p = first->getStart(); p < first->getEnd(); ++p) {
        const wxRect caret = first->getCaretRectOn(p);
        if (caret.y == first->getCaretRectOn(first->getStart()).y) {
            nearRight = p;
        }
    }
    select(editor, text, Range(first->getStart(), nearRight - first->getStart()));
    ASSERT_TRUE(panel->IsShown());
    wxRect end = endOf(editor);
    EXPECT_EQ(panel->GetPosition().x, end.x - panel->GetSize().x);
    EXPECT_GT(panel->GetPosition().y, end.y + end.height);
    save(editor, "right-edge");

    // The same place on the last line in view: above the line.
    const int bottom = editor->GetClientSize().y;
    Block* low = first;
    for (Block* b = first; b != nullptr; b = b->getNextBlock()) {
        const int top = editor->getBlockPos(b).y - editor->getScrollPosition();
        if (top + editor->getBlockRect(b).height < bottom - 5) {
            low = b;
        }
    }
    int lowRight = low->getStart();
    const int lowLine = low->getCaretRectOn(low->getEnd()).y;
    for (int p = low->getStart(); p <= low->getEnd(); ++p) {
        if (low->getCaretRectOn(p).y < lowLine) {
            lowRight = p;
        }
    }
    select(editor, text, Range(low->getStart(), lowRight - low->getStart()));
    ASSERT_TRUE(panel->IsShown());
    end = endOf(editor);
    if (end.y + end.height + 60 > bottom) {
        EXPECT_LT(panel->GetPosition().y + panel->GetSize().y, end.y);
    }
    save(editor, "bottom");

    // The end scrolled out of view: no end handle, no panel.
    select(editor, text, Range(first->getStart(), 4));
    editor->scrollTo(editor->getContentHeight(), 0);
    editor->Refresh();
    settle(150);
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(SelectionOptionPanelTest, TranscriptionModeOffersTheSpeakerOfTheSelection)
{
    auto text = textOf(std::wstring(1, PERSON_CHAR) + L"Anna speaks here" + PAR_SIGN + PERSON_CHAR +
                       L"Ben answers there");
    PersonCommand::createNewPersonCommand(L"Ben", text)->execute();
    auto ben = PersonRegistry::getRecent(project);
    PersonRangeSteps::executeInsertPersonRange(ben, text, Range(18, 0), MergeIntent{0, 0});
    PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
    auto anna = PersonRegistry::getRecent(project);
    PersonRangeSteps::executeInsertPersonRange(anna, text, Range(0, 0), MergeIntent{0, 0});
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    Editor* editor = selectIn(text, Range(20, 7));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    ASSERT_TRUE(panel->getSpeakerDropDown()->IsShown());
    ASSERT_NE(panel->getSpeakerDropDown()->getSelectedOption(), nullptr);
    EXPECT_EQ(panel->getSpeakerDropDown()->getSelectedOption()->getTitle(), "Ben");
    EXPECT_FALSE(panel->getAiButton()->IsShown());
    EXPECT_TRUE(panel->getSeparator(0)->IsShown());
    save(editor, "transcription");
}

TEST_F(SelectionOptionPanelTest, LoggedOutTheAIMenuOffersTheLogin)
{
    auto text = textOf(L"Some words to ask the assistant about.");
    Q7XClient::getInstance()->setLoggedIn(false);
    Editor* editor = selectIn(text, Range(0, 10));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    ASSERT_TRUE(panel->getAiButton()->IsShown());
    const SelectionOptionPanel::AiMenuState& state = panel->getAiMenuState();
    EXPECT_EQ(state.impulseToolTip, languageString("AI_MENU_LOGIN_REQUIRED"));
    EXPECT_EQ(state.dialogToolTip, languageString("AI_MENU_LOGIN_REQUIRED"));
    EXPECT_TRUE(state.loginRows);

    clickOn(panel->getAiButton());
    ASSERT_NE(panel->getAiMenu(), nullptr);
    ASSERT_TRUE(panel->getAiMenu()->isOpen());
    saveScreenArea(panel->getAiMenu()->GetScreenRect().Union(editor->GetScreenRect()),
                   "ai-menu-logged-out");

    // The login row starts the login.
    const int requests = Q7XAccountCoordinator::getInstance()->getLoginRequestCount();
    wxCommandEvent login(wxEVT_BUTTON, SelectionOptionPanel::LOGIN_BUTTON_ID);
    panel->GetEventHandler()->ProcessEvent(login);
    EXPECT_EQ(Q7XAccountCoordinator::getInstance()->getLoginRequestCount(), requests + 1);
    panel->getAiMenu()->close();
    settle(50);

    // Logging in updates the open panel at once.
    Q7XClient::getInstance()->setLoggedIn(true);
    EXPECT_FALSE(panel->getAiMenuState().loginRows);
    EXPECT_TRUE(panel->getAiMenuState().impulseEnabled);
}

TEST_F(SelectionOptionPanelTest, TabCyclesTheControlsAndEscapeReturnsToTheEditor)
{
    auto text = textOf(L"Some words to select in this editor.");
    Editor* editor = selectIn(text, Range(5, 5));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    editor->SetFocus();
    settle(50);
    const std::vector<wxWindow*> controls = panel->getFocusableControls();
    ASSERT_EQ(controls.size(), 3U);  // memo, AI, play

    m_sim.Char(WXK_TAB);
    settle(100);
    EXPECT_EQ(wxWindow::FindFocus(), controls[0]);
    m_sim.Char(WXK_TAB);
    settle(100);
    EXPECT_EQ(wxWindow::FindFocus(), controls[1]);
    m_sim.Char(WXK_TAB);
    m_sim.Char(WXK_TAB);
    settle(100);
    EXPECT_EQ(wxWindow::FindFocus(), controls[0]);  // from the play button round to the first
    m_sim.Char(WXK_TAB, wxMOD_SHIFT);
    settle(100);
    EXPECT_EQ(wxWindow::FindFocus(), controls[2]);  // and back to the play button
    m_sim.Char(WXK_ESCAPE);
    settle(100);
    EXPECT_EQ(wxWindow::FindFocus(), editor);
}

}  // namespace
}  // namespace editorwintest
