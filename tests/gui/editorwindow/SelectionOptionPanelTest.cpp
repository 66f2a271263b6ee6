// The floating panel at the end of a selection: its controls, place, AI menu and keys, with
// pictures in build/screenshots/selection-panel-*.png.
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "AIReadyTestSupport.h"
#include "TypingTestSupport.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DocRange.h"
#include "data/Memo.h"
#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/CursorManager.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/PersonsDropDownCtrl.h"
#include "gui/popups/Q7MenuPopup.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "utils/MainLoopRunner.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace editorwintest {
namespace {

// Returns the folder for the pictures and creates it with any missing parents. Without the
// environment variable it lies under the working directory.
wxString selectionPanelScreenshots()
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

class SelectionOptionPanelTest : public TypingTest {
protected:
    // Saving the pictures as PNG needs wxWidgets' image handlers, which must be registered first.
    SelectionOptionPanelTest() { wxInitAllImageHandlers(); }
    ~SelectionOptionPanelTest() override {}

    /// A text view's editor (memos, panel play button) with the range selected and painted.
    Editor* selectIn(const std::shared_ptr<Text>& text, const Range& range)
    {
        Editor* editor = open(text, 0, Editor::STYLE_PANEL_PLAY | Editor::STYLE_CREATE_MEMOS);
        select(editor, text, range);
        return editor;
    }
    // Replaces the selection and waits for the repaint. Tests read the panel's visibility and
    // place straight after this call, so leaving out the wait would let them see the state of the
    // previous selection.
    void select(Editor* editor, const std::shared_ptr<Text>& text, const Range& range)
    {
        // Earlier selections would otherwise stay beside the new one, as addSelection adds to what
        // is there.
        editor->clearSelections();
        editor->addSelection(text, range);
        editor->selectCurrentSelection();
        editorwintest::repaintAndWait(editor);
    }

    static SelectionOptionPanel* panelOf(Editor* editor)
    {
        return editor->getSelectionOptionPanel();
    }
    // The caret rectangle at the end of the selection, in the same coordinates as the panel's
    // position and the editor's client area, so tests compare them directly.
    static wxRect endOf(Editor* editor) { return editor->getPassageHandler()->getEndCaretRect(); }

    void save(wxWindow* window, const std::string& name)
    {
        SCOPED_TRACE(name);
        // A pointer resting on a control could change how it is drawn, so it is moved off before
        // the picture is taken.
        WindowCapture::movePointerAway();
        window->Refresh();
        const wxImage image = WindowCapture::captureWhenSettled(window, 5000);
        // In this void helper a failed assertion leaves the helper but not the calling test, which
        // goes on with its checks.
        ASSERT_TRUE(image.IsOk());
        EXPECT_TRUE(image.SaveFile(
            selectionPanelScreenshots() + "/selection-panel-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    /// The editor with the open menu over it, each read back from the screen once painted.
    void saveWithMenu(Editor* editor, Q7MenuPopup* menu, const std::string& name)
    {
        SCOPED_TRACE(name);
        testsupport::waitForInputHandled();
        const wxImage base = WindowCapture::captureWhenSettled(editor, 5000);
        const wxImage popup = WindowCapture::captureWhenSettled(menu, 5000);
        ASSERT_TRUE(base.IsOk());
        ASSERT_TRUE(popup.IsOk());
        const wxPoint editorAt = editor->ClientToScreen(wxPoint(0, 0));
        const wxPoint menuAt = menu->ClientToScreen(wxPoint(0, 0));
        // The smallest screen rectangle holding both windows, since the menu may reach beyond the
        // editor. Positions are then taken relative to its corner: with the editor at x = 100 and
        // the menu at x = 80, the editor is pasted at 20 and the menu at 0.
        const wxRect area = wxRect(editorAt, base.GetSize()).Union(wxRect(menuAt, popup.GetSize()));
        wxImage picture(area.GetSize());
        // A new image is black, so the corners that neither window covers are made white.
        picture.SetRGB(wxRect(wxPoint(0, 0), area.GetSize()), 255, 255, 255);
        picture.Paste(base, editorAt.x - area.x, editorAt.y - area.y);
        // Pasted after the editor, so that the menu covers it as it does on the screen.
        picture.Paste(popup, menuAt.x - area.x, menuAt.y - area.y);
        EXPECT_TRUE(picture.SaveFile(
            selectionPanelScreenshots() + "/selection-panel-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    void clickOn(wxWindow* window) { clickInMiddleOf(m_sim, window); }

    GlobalCatcherEventFilter m_filter;
    wxUIActionSimulator m_sim;

private:
    // Members are built after TypingTest and destroyed before it, so what these two set up holds
    // during the whole test body. Tests that need other conditions, such as a logged-out client,
    // change them on their own.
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
    // Separator 0 belongs to the speaker drop-down, which is hidden here. The three visible
    // buttons need the two other separators.
    EXPECT_FALSE(panel->getSeparator(0)->IsShown());
    EXPECT_TRUE(panel->getSeparator(1)->IsShown());
    EXPECT_TRUE(panel->getSeparator(2)->IsShown());
    const wxRect end = endOf(editor);
    EXPECT_GT(panel->GetPosition().x, end.x);
    // The panel starts one pixel above the top of the caret at the selection's end.
    EXPECT_EQ(panel->GetPosition().y, end.y - 1);
    save(editor, "analysis");

    // Blank selections hide it.
    select(editor, text, Range(2, 1));
    // Position 2 is the space between the first two words, so the selection is not empty but holds
    // nothing except white space.
    EXPECT_FALSE(panel->IsShown());

    // Without the AI actions one separator stands between memo and play.
    editor->setAiImpulseCreationEnabled(false);
    editor->setAiDialogCreationEnabled(false);
    // Switching the AI actions off does not repaint by itself in this test, so the selection is
    // made again to bring the panel up to date.
    select(editor, text, Range(3, 16));
    ASSERT_TRUE(panel->IsShown());
    EXPECT_FALSE(panel->getAiButton()->IsShown());
    EXPECT_FALSE(panel->getSeparator(0)->IsShown());
    EXPECT_TRUE(panel->getSeparator(1)->IsShown());
    // Separator 2 goes with the AI button, and separator 1 stays to part memo and play.
    EXPECT_FALSE(panel->getSeparator(2)->IsShown());
    save(editor, "memo-play");
}

TEST_F(SelectionOptionPanelTest, NothingToOfferHidesThePanel)
{
    // A memo editor: no memos, no playback and, here, no AI actions.
    auto text = textOf(L"The text of the memo.");
    auto memo = DocumentRegistry::createMemo(text, L"A memo with words to select.", {0});
    DocumentRegistry::insert(memo, -1, project, false);
    // Opened without the style bits that selectIn sets, so the panel has neither a memo nor a play
    // button to offer.
    Editor* editor = open(memo, 0);
    editor->setAiImpulseCreationEnabled(false);
    editor->setAiDialogCreationEnabled(false);
    editor->addSelection(memo, Range(2, 8));
    editor->selectCurrentSelection();
    editorwintest::repaintAndWait(editor);
    // The selection itself is valid. The panel stays away because none of its controls applies.
    EXPECT_FALSE(panelOf(editor)->IsShown());

    // With the impulse allowed the AI button alone shows, without separators.
    editor->setAiImpulseCreationEnabled(true);
    // The selection is unchanged, so a repaint alone must be enough for the panel to notice the
    // new permission.
    editorwintest::repaintAndWait(editor);
    // The panel is checked if the impulse is allowed for this range. The same evaluation is asked
    // here, so the test does not assume an answer of its own.
    if (AISelectionActions::evaluate(*editor, DocRange(memo, Range(2, 8)),
                                     AISelectionAction::IMPULSE)
            .enabled) {
        ASSERT_TRUE(panelOf(editor)->IsShown());
        EXPECT_TRUE(panelOf(editor)->getAiButton()->IsShown());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(panelOf(editor)->getSeparator(i)->IsShown()) << i;
        }
    }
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
    // Removes the last paragraph separator, which would otherwise leave an empty paragraph at the
    // end.
    content.pop_back();
    auto text = textOf(content);
    Editor* editor = open(text, 0, Editor::STYLE_PANEL_PLAY | Editor::STYLE_CREATE_MEMOS);
    SelectionOptionPanel* panel = panelOf(editor);

    // The end of the first paragraph's first line lies near the right edge.
    Block* first = editor->getFirstBlock();
    int nearRight = first->getStart();
    // Walks through the paragraph and keeps the last position whose caret has the same height as
    // the paragraph's start. That is the end of the first wrapped line, wherever the font and
    // window width put it.
    for (int p = first->getStart(); p < first->getEnd(); ++p) {
        const wxRect caret = first->getCaretRectOn(p);
        if (caret.y == first->getCaretRectOn(first->getStart()).y) {
            nearRight = p;
        }
    }
    select(editor, text, Range(first->getStart(), nearRight - first->getStart()));
    ASSERT_TRUE(panel->IsShown());
    wxRect end = endOf(editor);
    // Too little room is left on the right, so the panel's right edge lines up with the end of the
    // selection, and the panel drops below the line so as not to cover it.
    EXPECT_EQ(panel->GetPosition().x, end.x - panel->GetSize().x);
    EXPECT_GT(panel->GetPosition().y, end.y + end.height);
    save(editor, "right-edge");

    // The same place on a line scrolled to the bottom of the view: above the line.
    const int bottom = editor->GetClientSize().y;
    Block* low = first;
    // Looks for the first block that starts below the view. Block positions are relative to the
    // view, so they compare directly with the client height.
    while (low != nullptr && editor->getBlockPos(low).y < bottom) {
        low = low->getNextBlock();
    }
    // Running off the chain would mean that the text is too short to scroll as the next steps
    // need.
    ASSERT_NE(low, nullptr);
    // The same distance from the paragraph's start as in the first block. The paragraphs are
    // worded alike, so this also lies near the right edge.
    const int lowRight = nearRight - first->getStart() + low->getStart();
    const wxRect line = low->getCaretRectOn(lowRight);
    select(editor, text, Range(low->getStart(), lowRight - low->getStart()));
    // The caret rectangle is relative to its block, so the block's position is added. The line's
    // lower edge comes to rest 4 pixels above the bottom of the view. With the view at its top, a
    // height of 600 and the edge at 900, this scrolls by 304 and puts the edge at 596.
    editor->scrollTo(editor->getBlockPos(low).y + line.y + line.height - (bottom - 4), 0);
    editorwintest::repaintAndWait(editor);
    ASSERT_TRUE(panel->IsShown());
    end = endOf(editor);
    ASSERT_GT(end.y + end.height + panel->GetSize().y, bottom);  // no room below
    // Together with the check before, this pins down the situation: the line itself is fully
    // visible, but the panel would not fit under it.
    ASSERT_LE(end.y + end.height, bottom);
    EXPECT_EQ(panel->GetPosition().x, end.x - panel->GetSize().x);
    // The panel's lower edge stays above the top of the line, so the selected words remain
    // readable.
    EXPECT_LT(panel->GetPosition().y + panel->GetSize().y, end.y);
    save(editor, "bottom");

    // The end scrolled out of view: no end handle, no panel.
    editor->scrollTo(0, 0);
    select(editor, text, Range(first->getStart(), 4));
    ASSERT_TRUE(panel->IsShown());
    // Scrolls to the end of the content while the selection stays on the first words, far above
    // the view.
    editor->scrollTo(editor->getContentHeight(), 0);
    editorwintest::repaintAndWait(editor);
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(SelectionOptionPanelTest, TranscriptionModeOffersTheSpeakerOfTheSelection)
{
    // Each paragraph starts with a person mark, which takes one position. Anna's mark is at 0, her
    // 16 characters and the paragraph sign follow, and Ben's mark is at 18.
    auto text = textOf(std::wstring(1, PERSON_CHAR) + L"Anna speaks here" + PAR_SIGN + PERSON_CHAR +
                       L"Ben answers there");
    PersonCommand::createNewPersonCommand(L"Ben", text)->execute();
    auto ben = PersonRegistry::getRecent(project);
    // The range has length zero and sits on the person mark, so the speaker applies to the
    // paragraph without any of its words being covered.
    PersonRangeSteps::executeInsertPersonRange(ben, text, Range(18, 0), MergeIntent{0, 0});
    // Anna is created after Ben, so the most recent person is not the one expected below. The
    // drop-down has to find Ben from the selection.
    PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
    auto anna = PersonRegistry::getRecent(project);
    PersonRangeSteps::executeInsertPersonRange(anna, text, Range(0, 0), MergeIntent{0, 0});
    // The mode is set before the editor is opened, so the panel is in transcription mode from its
    // first showing.
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    // Seven characters inside Ben's paragraph, clear of his mark at 18.
    Editor* editor = selectIn(text, Range(20, 7));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    ASSERT_TRUE(panel->getSpeakerDropDown()->IsShown());
    // Checked before the title is read, as a drop-down without a selected option would give a null
    // pointer.
    ASSERT_NE(panel->getSpeakerDropDown()->getSelectedOption(), nullptr);
    EXPECT_EQ(panel->getSpeakerDropDown()->getSelectedOption()->getTitle(), "Ben");
    EXPECT_FALSE(panel->getAiButton()->IsShown());
    EXPECT_TRUE(panel->getSeparator(0)->IsShown());
    save(editor, "transcription");
}

TEST_F(SelectionOptionPanelTest, LoggedOutTheAIMenuOffersTheLogin)
{
    auto text = textOf(L"Some words to ask the assistant about.");
    // Logged out before the selection is made, so the panel works out its menu for this state the
    // first time it shows.
    Q7XClient::getInstance()->setLoggedIn(false);
    Editor* editor = selectIn(text, Range(0, 10));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    // The button stays visible when logged out, because its menu is the way to the login.
    ASSERT_TRUE(panel->getAiButton()->IsShown());
    const SelectionOptionPanel::AiMenuState& state = panel->getAiMenuState();
    EXPECT_EQ(state.impulseToolTip, languageString("AI_MENU_LOGIN_REQUIRED"));
    EXPECT_EQ(state.dialogToolTip, languageString("AI_MENU_LOGIN_REQUIRED"));
    EXPECT_TRUE(state.loginRows);

    clickOn(panel->getAiButton());
    ASSERT_NE(panel->getAiMenu(), nullptr);
    ASSERT_TRUE(panel->getAiMenu()->isOpen());
    saveWithMenu(editor, panel->getAiMenu(), "ai-menu-logged-out");

    // The notice only informs; the login button starts the login and closes the menu.
    const int requests = Q7XAccountCoordinator::getInstance()->getLoginRequestCount();
    clickMenuRow(m_sim, panel->getAiMenu(), SelectionOptionPanel::LOGIN_NOTICE_ID);
    EXPECT_TRUE(panel->getAiMenu()->isOpen());
    // The click on the notice must neither close the menu nor start a login.
    EXPECT_EQ(Q7XAccountCoordinator::getInstance()->getLoginRequestCount(), requests);
    clickMenuRow(m_sim, panel->getAiMenu(), SelectionOptionPanel::LOGIN_BUTTON_ID);
    EXPECT_FALSE(panel->getAiMenu()->isOpen());
    EXPECT_EQ(Q7XAccountCoordinator::getInstance()->getLoginRequestCount(), requests + 1);

    // Logging in updates the open panel at once.
    Q7XClient::getInstance()->setLoggedIn(true);
    // Nothing is waited for after the login, so the client has to inform the panel within
    // setLoggedIn.
    EXPECT_FALSE(panel->getAiMenuState().loginRows);
    EXPECT_TRUE(panel->getAiMenuState().impulseEnabled);
}

TEST_F(SelectionOptionPanelTest, TheLimitNoticeReadsTheServersLimit)
{
    // 600 words and the paragraph number "[1]": one over the limit for both actions.
    std::wstring content = L"w";
    // One word is already there, so 599 more make 600, and the content is 1 + 599 * 2 = 1199
    // characters long.
    for (int i = 1; i < 600; ++i) {
        content += L" w";
    }
    auto text = textOf(content);
    Editor* editor = selectIn(text, Range(0, text->getContentLength()));
    SelectionOptionPanel* panel = panelOf(editor);

    // The end lies below the view in the same long block: no bar until it is scrolled in.
    EXPECT_GT(endOf(editor).y, editor->GetClientSize().y);
    EXPECT_FALSE(panel->IsShown());
    // Scrolling to the full content height brings the end of the text, and with it the end of the
    // selection, into view.
    editor->scrollTo(editor->getContentHeight(), 0);
    editorwintest::repaintAndWait(editor);
    ASSERT_TRUE(panel->IsShown());
    const SelectionOptionPanel::AiMenuState& state = panel->getAiMenuState();
    EXPECT_FALSE(state.impulseEnabled);
    EXPECT_TRUE(state.impulseLimitNotice);
    // The message names the allowed maximum of 600 and not the counted 601 words.
    EXPECT_EQ(state.impulseLimitText,
              "The selection is too long. A maximum of 600 words is possible.");
    EXPECT_FALSE(state.dialogEnabled);
    EXPECT_TRUE(state.dialogLimitNotice);

    clickOn(panel->getAiButton());
    ASSERT_TRUE(panel->getAiMenu()->isOpen());
    EXPECT_TRUE(menuRowCentre(panel->getAiMenu(), SelectionOptionPanel::IMPULSE_LIMIT_NOTICE_ID));
    // The user is logged in here, so the limit notice must not bring the login rows with it.
    EXPECT_FALSE(menuRowCentre(panel->getAiMenu(), SelectionOptionPanel::LOGIN_BUTTON_ID));
    saveWithMenu(editor, panel->getAiMenu(), "ai-menu-limit");
    // The menu is closed and the event handled before the test ends, so that no popup is still
    // open when the fixture takes the editor down.
    panel->getAiMenu()->close();
    testsupport::waitForInputHandled();
}

TEST_F(SelectionOptionPanelTest, TheAIMenuFollowsTheServiceAndTheServersLimits)
{
    auto text = textOf(L"Some words to ask the assistant about.");
    Editor* editor = selectIn(text, Range(0, 10));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->getAiMenuState().impulseEnabled);
    // A reference to the panel's own state, not a copy. The wait conditions below read it
    // repeatedly and end once the panel has changed it.
    const SelectionOptionPanel::AiMenuState& state = panel->getAiMenuState();

    // The status checks report from a worker; the menu changes on the main thread.
    runMainLoop(
        [] {
            // The thread is joined at once, so the report has been made when this action returns.
            // What remains open is the change on the main thread, for which the loop runs until
            // the notice is set.
            std::thread([] {
                StatusManager::getInstance()->setAIQueryStatus(false, false);
            }).join();
        },
        [&] { return state.impulseUnavailableNotice; });
    EXPECT_FALSE(state.impulseEnabled);
    EXPECT_EQ(state.impulseToolTip, languageString("AI_SERVICE_TEMPORARILY_UNAVAILABLE"));
    // The two AI actions are judged separately, so a failing impulse service leaves the dialogue
    // usable.
    EXPECT_TRUE(state.dialogEnabled);
    // This time the report comes from the main thread itself, and the menu must recover in the
    // same way.
    runMainLoop([] { StatusManager::getInstance()->setAIQueryStatus(true, false); },
                [&] { return state.impulseEnabled; });
    EXPECT_FALSE(state.impulseUnavailableNotice);

    // A lower limit from the server: "[1] Some words" is three words.
    struct DefaultLimitsAfterwards {
        ~DefaultLimitsAfterwards() { Q7ServerConfigurationManager::getInstance()->reset(); }
    } defaultLimitsAfterwards;
    Q7ServerConfiguration small;
    // The limit is one below the three counted words, because the paragraph number counts as a
    // word too.
    small.setValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS, 2);
    runMainLoop([&] { Q7ServerConfigurationManager::getInstance()->setConfiguration(small); },
                [&] { return state.impulseLimitNotice; });
    EXPECT_FALSE(state.impulseEnabled);
    EXPECT_EQ(state.impulseLimitText,
              "The selection is too long. A maximum of 2 words is possible.");
}

// Marks the program as busy and ends that again, checking the panel's cursor at each stage. The
// panel has its own arrow, so it must give way to the busy cursor and get the arrow back
// afterwards.
TEST_F(SelectionOptionPanelTest, ABusyCursorGivesTheArrowBack)
{
    auto text = textOf(L"Some words to select in this editor.");
    Editor* editor = selectIn(text, Range(5, 5));
    SelectionOptionPanel* panel = panelOf(editor);
    const wxCursor& arrow = CursorManager::stockCursor(wxCURSOR_ARROW);
    EXPECT_TRUE(panel->GetCursor().IsSameAs(arrow));
    // Just the address is used, as a token for who made the cursor busy. The reset must pass the
    // same address to end that state.
    int owner = 0;
    CursorManager::getInstance()->busy(nullptr, &owner);
    EXPECT_FALSE(panel->GetCursor().IsSameAs(arrow));
    CursorManager::getInstance()->reset(&owner);
    EXPECT_TRUE(panel->GetCursor().IsSameAs(arrow));
}

TEST_F(SelectionOptionPanelTest, TabCyclesTheControlsAndEscapeReturnsToTheEditor)
{
    auto text = textOf(L"Some words to select in this editor.");
    Editor* editor = selectIn(text, Range(5, 5));
    SelectionOptionPanel* panel = panelOf(editor);
    ASSERT_TRUE(panel->IsShown());
    // Focus changes and simulated keys pass through the event queue, so this test waits for the
    // input to be handled before it looks at the focus.
    editor->SetFocus();
    testsupport::waitForInputHandled();
    const std::vector<wxWindow*> controls = panel->getFocusableControls();
    // The indexes used below rely on this number and on the order of the controls.
    ASSERT_EQ(controls.size(), 3U);  // memo, AI, play

    // The first Tab must start from the editor. If another window had the focus, the key would not
    // test the way into the panel.
    ASSERT_TRUE(editor->isFocused());
    m_sim.Char(WXK_TAB);
    testsupport::waitForInputHandled();
    // Tab in the editor with the panel open moves to its first control and is not typed into the
    // text.
    EXPECT_EQ(wxWindow::FindFocus(), controls[0]);
    EXPECT_FALSE(editor->isFocused());  // the caret stops blinking while a control has the keys
    m_sim.Char(WXK_TAB);
    testsupport::waitForInputHandled();
    EXPECT_EQ(wxWindow::FindFocus(), controls[1]);
    m_sim.Char(WXK_TAB);
    // Two steps from the AI button: the first reaches play, the second wraps round to the memo
    // button.
    m_sim.Char(WXK_TAB);
    testsupport::waitForInputHandled();
    EXPECT_EQ(wxWindow::FindFocus(), controls[0]);  // from the play button round to the first
    m_sim.Char(WXK_TAB, wxMOD_SHIFT);
    testsupport::waitForInputHandled();
    EXPECT_EQ(wxWindow::FindFocus(), controls[2]);  // and back to the play button
    // Pressed on the last control, so Escape has to lead back to the editor directly and not step
    // through the others.
    m_sim.Char(WXK_ESCAPE);
    testsupport::waitForInputHandled();
    EXPECT_EQ(wxWindow::FindFocus(), editor);
}

}  // namespace
}  // namespace editorwintest
