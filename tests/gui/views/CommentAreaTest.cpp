// The comment area in a shown frame with a test filter: the memos the filter's items offer, the
// strip of three tabs with its overflow popup, the looks of memos and AI impulses, and the place
// in each owner's memos that the area gives back.
#include "gui/views/CommentArea.h"
#include "commands/CodeCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/PaintedSizerItem.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/rows/PaintedComment.h"
#include "gui/popups/CommentPopup.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentSelector.h"
#include "gui/views/CommentSelectorControllers.h"
#include "services/ai/AIQueryClient.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "features/FeatureSwitch.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/filters/FilterTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

using controlstest::waitFor;
using filterstest::TestFilter;

namespace {

// Drives a real CommentArea from two sides, the filter and the mouse, and reads the result from
// its selector and its editor. Commands create memos for a text or a code, selectInFilter() gives
// these owners to the filter, and the FilterCommentSelectorController fills the selector with
// their memos. The selector lays them out as tabs and popup rows, and its selection decides which
// memo the editor shows. Rows are raw pointers into the current layout, so a test reads them anew
// after a step that can lay the strip out again.
class CommentAreaTest : public ::testing::Test {
protected:
    // Runs in a fixed order: preferences and language come before the data and windows, the
    // project is active before texts and a code go into it, and the controller gets its selector
    // before its filter. A test starts with the strip connected and with no filter data set by the
    // fixture.
    CommentAreaTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        project = ProjectRegistry::create();
        Project::setActiveProject(project);
        // The list {0} holds the paragraph starts: "Words." is one paragraph that begins at
        // position 0. The test with two paragraphs passes {0, 12} instead.
        text = DocumentRegistry::createText(L"Interview", L"Words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        other = DocumentRegistry::createText(L"Field notes", L"Words.", {0}, project);
        DocumentRegistry::insert(other, -1, project, false);
        CodeRegistry::create(project->getRootCode(), L"Topic", -1, false);
        // The new code is fetched as the most recent one in the registry, so no other code may be
        // created between these two lines.
        code = CodeRegistry::getRecent();

        frame = new wxFrame(nullptr, wxID_ANY, "comments", wxPoint(40, 40), wxSize(700, 420));
        area = CommentArea::create(frame, -1);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(area, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The simulator sends its clicks and keys to the screen, not to a given window, so the
        // frame has to be visible and active, with its children laid out, before a test can hit a
        // tab.
        controlstest::showAndActivate(frame);
        frame->Layout();
        selector = area->getCommentSelector();
        filling.setCommentSelector(selector);
        filling.setFilter(&filter);
        testsupport::waitForInputHandled();
    }
    // Destroy() on a frame only schedules the deletion, which wxWidgets carries out later from its
    // event loop. The wait therefore stands before the project is deactivated and removed, so that
    // pending window work can run while its data is still registered.
    ~CommentAreaTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Runs the same command as the application and then takes the newest document from the
    // registry, since execute() is not used for a result. The content must be a single paragraph
    // because the only start passed is 0. The cast gives null if the newest document is not a
    // memo.
    std::shared_ptr<Memo> memoOf(const std::shared_ptr<Memoable>& owner,
                                 const std::wstring& content)
    {
        DocumentCommand::createNewMemoCommand(owner, content, {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }
    // Works like memoOf() with the command for AI impulses. The result is still held as a Memo,
    // the common type by which tests compare it with the selector's entries.
    std::shared_ptr<Memo> impulseOf(const std::shared_ptr<Memoable>& owner)
    {
        DocumentCommand::createNewImpulsCommand(owner, L"Impulse words.", {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }
    // Builds the filter data from nothing on each call, so a call replaces the former choice and
    // does not add to it; two false arguments give an empty filter. The text in other is never put
    // in, which makes it the owner outside the filter.
    void selectInFilter(bool withText, bool withCode)
    {
        FilterData data;
        if (withText) {
            data.setTexts({text});
        }
        if (withCode) {
            data.setCodes({code});
        }
        filter.setData(data);
    }
    // Copies the selector's weak entries into strong ones for comparison. An expired entry stays
    // in the list as null, so it still counts in the size and makes a comparison with expected
    // memos fail.
    std::vector<std::shared_ptr<Memo>> offered() const
    {
        std::vector<std::shared_ptr<Memo>> out;
        for (const auto& entry : selector->getData().memos) {
            out.push_back(entry.lock());
        }
        return out;
    }
    // Walks the canvas's sizer and keeps the items that are PaintedComment, in layout order, so
    // index 0 is the first tab or the first popup row. A canvas without a sizer gives an empty
    // list. The canvas keeps the rows; don't hold the pointers over a new layout.
    static std::vector<PaintedComment*> rowsOf(Q7Canvas* canvas)
    {
        std::vector<PaintedComment*> rows;
        if (PaintedSizer* sizer = canvas->getSizer()) {
            for (const PaintedSizerItem& item : sizer->getSizerItems()) {
                if (auto* row = dynamic_cast<PaintedComment*>(item.getReference().getPainted())) {
                    rows.push_back(row);
                }
            }
        }
        return rows;
    }
    // Finds where the row was painted, clicks there and waits until its memo is the selection. A
    // failed assertion leaves only this helper and not the calling test, so callers check
    // selected() again afterwards. For a row that is already selected the wait ends at once and
    // shows nothing about the click.
    void clickRow(Q7Canvas* canvas, PaintedComment* row)
    {
        const auto scope =
            canvas->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
        ASSERT_TRUE(scope.has_value());
        const wxRect rect = scope->getRect();
        // The point lies a third along the row and halfway down: a row of 90 by 30 is hit 30 to
        // the right of and 15 below its corner. The canvas then turns this virtual position into a
        // screen position.
        const wxPoint at = canvas->virtualToScreenPos(rect.GetPosition() +
                                                      wxPoint(rect.width / 3, rect.height / 2));
        // Taken before the click, because selecting can lay the rows out anew and leave the row
        // pointer without an object; the wait below needs only the memo.
        const std::shared_ptr<Memo> comment = row->getComment().lock();
        simulator.MouseMove(at);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        // The canvas reports the click once its double-click interval has passed.
        ASSERT_TRUE(waitFor([&] { return selector->getSelection().lock() == comment; }, 3000));
    }
    void clickWindow(wxWindow* window)
    {
        // A button shown by the layout just before takes its place a little later.
        dialogtest::movePointerOver(simulator, window, [](const wxRect& area) {
            // Half the size added to the corner gives the centre: a button of 80 by 20 at (100,
            // 50) is clicked at (140, 60).
            return area.GetPosition() + area.GetSize() / 2;
        });
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }
    // Null when nothing is selected or the selected memo no longer exists.
    std::shared_ptr<Memo> selected() const { return selector->getSelection().lock(); }

    // Declared first, so it exists before the constructor body opens the frame and outlives the
    // other members.
    controlstest::CatcherFilter catcher;
    TempDir m_settings;
    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    std::shared_ptr<Text> other;
    std::shared_ptr<Code> code;
    wxFrame* frame = nullptr;
    CommentArea* area = nullptr;
    CommentSelector* selector = nullptr;
    TestFilter filter;
    // Declared after the filter it is connected to: members are destroyed in reverse order, so the
    // controller goes first.
    FilterCommentSelectorController filling;
    wxUIActionSimulator simulator;
};

}  // namespace

// Covers the order of the offered memos and the question which new memos cause a refill. What
// counts is the direct owner of the new memo: it must itself be an item of the filter.
TEST_F(CommentAreaTest, TheTextsMemosComeFirstAndNewMemosOfFilteredOwnersRefill)
{
    const auto codeMemo = memoOf(code, L"About the code.");
    const auto textMemo = memoOf(text, L"About the interview.");
    const auto impulse = impulseOf(text);
    selectInFilter(true, true);
    // Created as code memo, text memo, impulse, but offered with the text's two entries in front,
    // so the order comes from the kind of owner and not from the time of creation.
    EXPECT_EQ(offered(), (std::vector<std::shared_ptr<Memo>>{textMemo, impulse, codeMemo}));

    const auto later = memoOf(text, L"Later.");
    EXPECT_EQ(offered().size(), 4U) << "a new memo of a filtered text refills the strip";
    // Emptied by hand, the strip shows only what a refill brings back.
    selector->setData({});
    memoOf(other, L"Elsewhere.");
    EXPECT_TRUE(offered().empty()) << "a memo of an item outside the filter does not refill";
    const auto comment = PassageCommand::executeNewComment(text, Range(0, 5));
    ASSERT_NE(comment, nullptr);
    // The owner of this memo is the comment on the passage, not the text that the passage belongs
    // to, and the comment is not in the filter.
    memoOf(comment, L"On the passage.");
    EXPECT_TRUE(offered().empty()) << "nor does a memo of a comment on the filtered text";
    memoOf(code, L"More on the code.");
    // The refill collects the memos of all filtered owners again, not just the new one: three of
    // the text (memo, impulse, later) and two of the code make five. The memos of the other text
    // and of the passage comment stay out.
    EXPECT_EQ(offered().size(), 5U) << "a memo of a filtered code does";
    DocumentCommand::createDeleteDocumentCommand(later)->execute();
    // Deleting works on the strip as well: of the five entries the one called later goes, without
    // the filter being set again.
    EXPECT_EQ(offered().size(), 4U);

    selectInFilter(false, false);
    EXPECT_TRUE(offered().empty());
    EXPECT_TRUE(selector->getTabOrder().empty());
    EXPECT_FALSE(selector->getOverflowButton()->IsShown());
}

// Checks how entries move between strip and popup. With four memos the tabs hold One, Two and
// Three and the popup holds Four; picking Four gives the order Four, One, Two, Three, so Three is
// the one pushed out.
TEST_F(CommentAreaTest, FourEntriesShowThreeTabsAndAPickFromThePopupBecomesTheFirstTab)
{
    std::vector<std::shared_ptr<Memo>> memos;
    for (const wchar_t* content : {L"One.", L"Two.", L"Three.", L"Four."}) {
        memos.push_back(memoOf(text, content));
    }
    selectInFilter(true, false);
    // Tabs are laid out and pending events handled before the rows are counted and the button is
    // clicked, as a click needs final positions.
    frame->Layout();
    testsupport::waitForInputHandled();
    ASSERT_EQ(rowsOf(selector->getTabCanvas()).size(), 3U);
    ASSERT_TRUE(selector->getOverflowButton()->IsShown());
    ASSERT_EQ(rowsOf(selector->getPopup()->getCanvas()).size(), 1U);

    clickWindow(selector->getOverflowButton());
    ASSERT_TRUE(waitFor([&] { return selector->getPopup()->IsShown(); }, 2000));
    testsupport::waitForInputHandled();
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    // Without the environment variable the pictures go below the current directory. Mkdir with
    // wxPATH_MKDIR_FULL creates missing parent folders too, and an existing folder is no error.
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // wxImage can write a PNG only after the handler for that format is registered; otherwise
    // SaveFile() fails.
    wxInitAllImageHandlers();
    const wxImage strip = WindowCapture::captureWhenSettled(area, 5000);
    ASSERT_TRUE(strip.IsOk());
    EXPECT_TRUE(strip.SaveFile(folder + "/comment-strip.png", wxBITMAP_TYPE_PNG));
    const wxImage popup = WindowCapture::captureWhenSettled(selector->getPopup(), 5000);
    ASSERT_TRUE(popup.IsOk());
    EXPECT_TRUE(popup.SaveFile(folder + "/comment-strip-popup.png", wxBITMAP_TYPE_PNG));

    // The popup holds a single row at this point, the memo "Four.", so index 0 is the fourth entry
    // of the whole list.
    PaintedComment* fourth = rowsOf(selector->getPopup()->getCanvas()).at(0);
    clickRow(selector->getPopup()->getCanvas(), fourth);
    ASSERT_TRUE(waitFor([&] { return selected() == memos[3]; }, 2000));
    EXPECT_EQ(selector->getTabOrder().front().lock(), memos[3]);
    // Read again after the pick, since the strip now shows other entries than the rows counted at
    // the start.
    const auto tabs = rowsOf(selector->getTabCanvas());
    ASSERT_EQ(tabs.size(), 3U);
    EXPECT_EQ(tabs[0]->getComment().lock(), memos[3]);
    const auto overflow = rowsOf(selector->getPopup()->getCanvas());
    ASSERT_EQ(overflow.size(), 1U);
    EXPECT_EQ(overflow[0]->getComment().lock(), memos[2]) << "the former third tab moved over";
}

// Covers the delayed filling of the popup: above a limit its rows are made when it opens, and they
// must then continue the tab order without a gap.
TEST_F(CommentAreaTest, ALongListFillsThePopupWhenItOpensInTheTabOrder)
{
    // More memos than the popup takes at once: its rows wait for the opening.
    const int count = CommentSelector::MAX_TABS + CommentSelector::EAGER_POPUP_ROWS + 2;
    for (int k = 0; k < count; ++k) {
        memoOf(text, L"Memo " + std::to_wstring(k) + L".");
    }
    selectInFilter(true, false);
    frame->Layout();
    testsupport::waitForInputHandled();
    ASSERT_EQ(rowsOf(selector->getTabCanvas()).size(), 3U);
    // The popup is still empty although entries are waiting for it; the previous test, with one
    // entry left over, finds its row there before opening.
    EXPECT_TRUE(rowsOf(selector->getPopup()->getCanvas()).empty());

    clickWindow(selector->getOverflowButton());
    ASSERT_TRUE(waitFor([&] { return selector->getPopup()->IsShown(); }, 2000));
    testsupport::waitForInputHandled();
    const auto rows = rowsOf(selector->getPopup()->getCanvas());
    const auto& order = selector->getTabOrder();
    ASSERT_EQ(rows.size(), order.size() - 3);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Row k of the popup is entry k + 3 of the order, because entries 0 to 2 are the tabs: the
        // first popup row must be the fourth entry.
        EXPECT_EQ(rows[k]->getComment().lock(), order[k + 3].lock()) << k;
    }
}

// The memo belongs to the text and the impulse to the code, so the memo is the first tab and gets
// selected by the filling. Clicking the second tab then has to switch both theme and background of
// the same editor.
TEST_F(CommentAreaTest, AnImpulseAndAMemoShowInTheirLooks)
{
    const auto memo = memoOf(text, L"A memo.");
    const auto impulse = impulseOf(code);
    selectInFilter(true, true);
    Editor* editor = area->getCommentEditor();
    ASSERT_EQ(selected(), memo);
    EXPECT_EQ(editor->getTheme(), THEME_COMMENT_EDITOR);
    EXPECT_EQ(editor->GetBackgroundColour(), COMMENT_AREA_BG_CLR);

    clickRow(selector->getTabCanvas(), rowsOf(selector->getTabCanvas()).at(1));
    ASSERT_EQ(selected(), impulse);
    EXPECT_EQ(editor->getTheme(), THEME_AI_IMPULS_EDITOR);
    EXPECT_EQ(editor->GetBackgroundColour(), AI_TEXT_IMPULS_BG_CLR);
    // The selector sends no CLICK itself; a listener's CLICK focuses the comment editor.
    selector->notifyCommentSelectorAction(CommentSelectorAction::CLICK);
    // Waits instead of checking once, because the window system may report the new focus only
    // after some events have been handled.
    EXPECT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }, 2000));
}

// Leaves the text's memo with the caret at 9, visits the code's memo and returns. The position
// must come back together with its document, since a bare 9 could also refer to another memo.
TEST_F(CommentAreaTest, ComingBackToAnOwnerRestoresTheCaret)
{
    const auto memo = memoOf(text, L"A rather long memo about the interview.");
    const auto codeMemo = memoOf(code, L"Code memo.");
    selectInFilter(true, true);
    Editor* editor = area->getCommentEditor();
    ASSERT_EQ(selected(), memo);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 0) << "a first visit starts at the start";
    editor->setCaretPosition(9, memo.get(), true);

    clickRow(selector->getTabCanvas(), rowsOf(selector->getTabCanvas()).at(1));
    ASSERT_EQ(selected(), codeMemo);
    // The rows are read again for the way back; the first click may have replaced the ones used
    // before.
    clickRow(selector->getTabCanvas(), rowsOf(selector->getTabCanvas()).at(0));
    ASSERT_EQ(selected(), memo);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 9);
    EXPECT_EQ(editor->getCaretPosition().getDocument(), memo);
}

// Switching straight from one owner's memo to another's must not disable the editor on the way: a
// disabled window loses the keyboard focus. Only an empty filter leaves the editor without blocks
// and disabled.
TEST_F(CommentAreaTest, AnotherMemoTakesTheEditorInPlaceAndAnEmptyListDisablesIt)
{
    const auto textMemo = memoOf(text, L"About the interview.");
    const auto codeMemo = memoOf(code, L"About the code.");
    selectInFilter(true, false);
    Editor* editor = area->getCommentEditor();
    ASSERT_EQ(selected(), textMemo);
    editor->SetFocus();
    // The focus has to be in the editor before the filter changes, otherwise the later check that
    // it is still there would mean nothing.
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }, 3000));

    // A filter with other items puts their memo in the editor; the user typing there keeps the
    // keyboard, as nothing in between left the editor without a memo.
    selectInFilter(false, true);
    testsupport::waitForInputHandled();
    ASSERT_EQ(selected(), codeMemo);
    ASSERT_NE(editor->getFirstBlock(), nullptr);
    EXPECT_EQ(editor->getCaretPosition().getDocument(), codeMemo);
    EXPECT_TRUE(editor->IsEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), editor);

    selectInFilter(false, false);
    testsupport::waitForInputHandled();
    EXPECT_EQ(editor->getFirstBlock(), nullptr);
    EXPECT_FALSE(editor->IsEnabled()) << "an editor without a memo takes no input";
}

// The area remembers a place for each owner but must not keep the owner alive by it. Two owners
// are entered, one is released, and only the living one still counts.
TEST_F(CommentAreaTest, PlacesOfDeletedOwnersAreDropped)
{
    auto owner = std::make_shared<Group>(L"Short lived");
    const std::weak_ptr<Group> watch = owner;
    // The owner is the key here and the DocPos the remembered value, so the group can have a place
    // in a document that is not its own.
    area->setCaretPos(owner, DocPos(text, 3));
    area->setCaretPos(text, DocPos(text, 2));
    EXPECT_EQ(area->rememberedPlaces(), 2U);
    owner.reset();
    // Had the area kept a strong reference, the group would still live at this point. The
    // assertion stops the test there, before the count could be misread.
    ASSERT_TRUE(watch.expired());
    EXPECT_EQ(area->rememberedPlaces(), 1U);
    EXPECT_EQ(area->getCaretPos(text).getPos(), 2);

    area->clear();
    EXPECT_EQ(area->rememberedPlaces(), 0U);
    EXPECT_EQ(area->getActualMemo(), nullptr);
}

// Compares the row pointers before and after a rename: equal pointers mean the tabs were left as
// they were, different ones mean new rows. There is no wait between command and check, so the new
// layout has to happen within execute().
TEST_F(CommentAreaTest, RenamingAnOwnerLaysTheTabsOutAgainWithItsNewName)
{
    memoOf(code, L"About the code.");
    memoOf(text, L"About the interview.");
    auto unrelated = Code::create(L"Unrelated", project);
    selectInFilter(true, true);
    testsupport::waitForInputHandled();
    const auto before = rowsOf(selector->getTabCanvas());
    ASSERT_EQ(before.size(), 2U);

    CodeCommand::createRenameCodeCommand(unrelated, L"Still unrelated")->execute();
    EXPECT_EQ(rowsOf(selector->getTabCanvas()), before) << "not an owner: nothing to relabel";

    CodeCommand::createRenameCodeCommand(code, L"Renamed code")->execute();
    const auto after = rowsOf(selector->getTabCanvas());
    ASSERT_EQ(after.size(), 2U);
    EXPECT_NE(after, before) << "the tabs were laid out again";
    // The code's tab is at index 1, although its memo was created first, because the text's memos
    // go before it.
    EXPECT_NE(after[1]->getLabel().Find("Renamed code"), wxNOT_FOUND);
}

// Three tabs, a memo, an impulse and a code's memo, show that colour depends on the selection
// first and on the kind second. An unselected impulse looks like any other unselected tab; only
// when selected does it take the AI colour.
TEST_F(CommentAreaTest, TheSelectedTabStandsOutInTheColoursOfItsKind)
{
    const auto memo = memoOf(text, L"A memo.");
    const auto impulse = impulseOf(text);
    memoOf(code, L"Code memo.");
    selectInFilter(true, true);
    testsupport::waitForInputHandled();
    // Reads the rows at each call, so the same lambda serves before and after the click that
    // changes the selection.
    const auto colours = [&] {
        std::vector<wxColour> out;
        for (PaintedComment* tab : rowsOf(selector->getTabCanvas())) {
            out.push_back(tab->determineBackgroundColor(ENTITY_SCOPE_MAIN));
        }
        return out;
    };
    ASSERT_EQ(selected(), memo);
    EXPECT_EQ(colours(),
              (std::vector<wxColour>{COMMENT_SELECTOR_TAB_SELECTED_BG_CLR, COMMENT_SELECTOR_TAB_CLR,
                                     COMMENT_SELECTOR_TAB_CLR}));
    EXPECT_EQ(rowsOf(selector->getTabCanvas())[0]->getStyles()->getForegroundColor(),
              COMMENT_LABEL_CLR_SELECTED);
    EXPECT_EQ(rowsOf(selector->getTabCanvas())[1]->getStyles()->getForegroundColor(),
              COMMENT_LABEL_CLR);

    clickRow(selector->getTabCanvas(), rowsOf(selector->getTabCanvas()).at(1));
    ASSERT_EQ(selected(), impulse);
    EXPECT_EQ(colours(), (std::vector<wxColour>{COMMENT_SELECTOR_TAB_CLR, AI_TEXT_IMPULS_BG_CLR,
                                                COMMENT_SELECTOR_TAB_CLR}));
}

// Follows one owner with a memo long enough to scroll. The scroll must return with the caret after
// a visit elsewhere, and the same remembered place must be fitted to a much shorter memo of the
// same owner.
TEST_F(CommentAreaTest, ComingBackToAnOwnerRestoresTheScrollAndAnotherMemoOfItTakesThePlace)
{
    std::wstring content;
    std::vector<int> starts;
    for (int line = 0; line < 80; ++line) {
        starts.push_back(static_cast<int>(content.size()));
        content += L"Line " + std::to_wstring(line) + L" of a long memo.";
        content += PAR_CHAR;
    }
    // Drops the mark after the last line, so that marks only separate the 80 paragraphs and the
    // content agrees with the 80 starts.
    content.pop_back();
    DocumentCommand::createNewMemoCommand(text, content, starts)->execute();
    const auto longMemo = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    const auto codeMemo = memoOf(code, L"Code memo.");
    selectInFilter(true, true);
    Editor* editor = area->getCommentEditor();
    ASSERT_EQ(selected(), longMemo);
    // The editor needs its final height before scrolling is measured, as the height decides how
    // far scrollToCaret() has to move.
    frame->Layout();
    testsupport::waitForInputHandled();
    EXPECT_EQ(editor->getScrollPosition(), 0) << "a first visit starts at the top";
    // Paragraph 60 starts at 10 * 23 + 50 * 24 = 1430, so the caret goes to 1433, far below the
    // first screen.
    editor->setCaretPosition(longMemo->getParaStartPosition(60) + 3, longMemo.get(), true);
    editor->scrollToCaret();
    const int scrolled = editor->getScrollPosition();
    // With a scroll of 0 the later comparison would hold even if nothing had been restored, so the
    // test stops here in that case.
    ASSERT_GT(scrolled, 0);

    clickRow(selector->getTabCanvas(), rowsOf(selector->getTabCanvas()).at(1));
    ASSERT_EQ(selected(), codeMemo);
    EXPECT_EQ(editor->getScrollPosition(), 0);
    clickRow(selector->getTabCanvas(), rowsOf(selector->getTabCanvas()).at(0));
    ASSERT_EQ(selected(), longMemo);
    EXPECT_EQ(editor->getScrollPosition(), scrolled);
    EXPECT_EQ(editor->getCaretPosition().getPos(), longMemo->getParaStartPosition(60) + 3);

    // The place belongs to the owner: a short second memo of the text takes the caret at its
    // end and starts at the top.
    const auto shortMemo = memoOf(text, L"Short.");
    // The filter still holds the text, so the new memo is already among the entries and can be
    // selected by a call. The remembered caret of 1433 lies far beyond the six characters of
    // "Short." and is cut to the end.
    selector->select(shortMemo, false);
    ASSERT_EQ(selected(), shortMemo);
    EXPECT_EQ(editor->getCaretPosition().getDocument(), shortMemo);
    EXPECT_EQ(editor->getCaretPosition().getPos(), shortMemo->getContentLength());
    EXPECT_EQ(editor->getScrollPosition(), 0);
}

// Looks at the strip with one, two and no entries. A proportion of 0 leaves a tab at its own
// width, while a proportion of 1 for each tab divides the space evenly.
TEST_F(CommentAreaTest, OneEntryTakesItsWidthAndAnEmptyListClearsTheStrip)
{
    int cleared = 0;
    struct ClearedCounter {
        int* count;
        SlotResult onCleared(CommentSelectorActionSlotData)
        {
            ++*count;
            return SlotResult::NEXT_SLOT;
        }
    } counter{&cleared};
    // Connected before the first filling, so the final count of 1 also shows that neither filling
    // sent CLEARED; only the empty filter did.
    selector->connectCommentSelectorAction(CommentSelectorAction::CLEARED,
                                           &ClearedCounter::onCleared, &counter);
    const auto only = memoOf(text, L"Only memo.");
    selectInFilter(true, false);
    testsupport::waitForInputHandled();
    ASSERT_EQ(rowsOf(selector->getTabCanvas()).size(), 1U);
    EXPECT_EQ(rowsOf(selector->getTabCanvas())[0]->getStyles()->getProportion(), 0);
    EXPECT_FALSE(selector->getOverflowButton()->IsShown());
    memoOf(code, L"Code memo.");
    selectInFilter(true, true);
    testsupport::waitForInputHandled();
    for (PaintedComment* tab : rowsOf(selector->getTabCanvas())) {
        EXPECT_EQ(tab->getStyles()->getProportion(), 1) << "several tabs share the width";
    }

    selectInFilter(false, false);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(selector->getTabOrder().empty());
    EXPECT_TRUE(rowsOf(selector->getTabCanvas()).empty());
    EXPECT_FALSE(selector->getImpulseButton()->IsShown());
    EXPECT_EQ(area->getCommentEditor()->getFirstBlock(), nullptr) << "the editor is emptied";
}

// The button shows for a single text that has no impulse, and a click both creates the impulse and
// sends the query for it. Feature switch, mode and showImpulse are set before the filter, so the
// strip is filled with all three in place.
TEST_F(CommentAreaTest, TheImpulseButtonAsksForAnImpulseOfATextWithoutOne)
{
    featurestest::FeatureSwitch impulses(FeatureId::AI_COMMENT_IMPULSE, true);
    // "First line." has 11 characters and the paragraph mark is at 11, so the second paragraph
    // starts at 12. Two paragraphs are needed to see the numbering in the query.
    auto interview = DocumentRegistry::createText(
        L"Two lines", std::wstring(L"First line.") + PAR_CHAR + L"Second line.", {0, 12}, project);
    DocumentRegistry::insert(interview, -1, project, false);
    selector->setMode(CommentSelector::Mode::SINGLE_OWNER);
    selector->setShowImpulse(true);
    memoOf(interview, L"A memo.");
    // Filled by hand because selectInFilter() can offer only the fixture's own text and code.
    FilterData data;
    data.setTexts({interview});
    filter.setData(data);
    frame->Layout();
    testsupport::waitForInputHandled();
    Q7Button* button = selector->getImpulseButton();
    ASSERT_TRUE(button->IsShown());

    // Recording has to be on before the click, or the query would not be in the list that the test
    // waits for. The client is a shared instance, so it is switched off again below.
    AIQueryClient::getInstance()->recordRequests(true);
    clickWindow(button);
    ASSERT_TRUE(
        waitFor([&] { return !AIQueryClient::getInstance()->getSentQueries().empty(); }, 2000));
    // Copied out of the client's list, so the checks do not depend on what happens to the list
    // later.
    const AIQueryClient::Query query = AIQueryClient::getInstance()->getSentQueries().back();
    // The query's target is the new impulse, held weakly; a null result here means it is gone or
    // is not a memo.
    const auto impulse = std::dynamic_pointer_cast<Memo>(query.target.lock());
    ASSERT_NE(impulse, nullptr);
    EXPECT_EQ(impulse->getOwner().lock(), interview);
    EXPECT_EQ(query.text, L"[1] First line.\n\n[2] Second line.") << "numbered paragraphs";
    EXPECT_FALSE(query.flag);
    EXPECT_FALSE(button->IsShown()) << "the text has an impulse now";
    EXPECT_EQ(selected(), impulse) << "the new impulse of the shown text is selected";
    AIQueryClient::getInstance()->recordRequests(false);

    selectInFilter(false, true);
    EXPECT_FALSE(button->IsShown()) << "not for a code";
}

// Checks that a preference change reaches the open editor within ChangePref(), with no wait or new
// layout between.
TEST_F(CommentAreaTest, TheCommentEditorFollowsTheMemoPreferencesAtOnce)
{
    Editor* editor = area->getCommentEditor();
    PreferenceManager* prefs = PreferenceEditorController::getInstance().getPreferences();
    ASSERT_NE(prefs, nullptr);
    const int rows = prefs->GetPrefInt(PREFID_VISIBLE_CODINGS_IN_COMMENTS);
    const bool mono = prefs->GetPrefInt(PREFID_COMMENT_AS_MONO) == 1;
    // Both new values are derived from the current ones, so they differ from them whatever the
    // defaults are.
    prefs->ChangePref(PREFID_VISIBLE_CODINGS_IN_COMMENTS, rows + 1);
    prefs->ChangePref(PREFID_COMMENT_AS_MONO, !mono);
    EXPECT_EQ(editor->getMaxUnderlines(), rows + 1);
    EXPECT_EQ(editor->isMonoEnabled(), !mono);
    // Puts the former values back and at the same time shows that the editor follows in the other
    // direction as well.
    prefs->ChangePref(PREFID_VISIBLE_CODINGS_IN_COMMENTS, rows);
    prefs->ChangePref(PREFID_COMMENT_AS_MONO, mono);
    EXPECT_EQ(editor->getMaxUnderlines(), rows);
    EXPECT_EQ(editor->isMonoEnabled(), mono);
}
