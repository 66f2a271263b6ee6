// The search bar on a shown frame, driven by synthetic keys and clicks: the typing minimum, the
// stepping and hiding keys, the replacement field, showing and enabling, the term shared between
// bars and the open-search key while no bar is active.
#include "gui/views/SearchBar.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/WindowCapture.h"
#include "gui/views/SearchBarControllers.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

using controlstest::waitFor;

namespace {

/// Records the bar's announcements: V:<term>, N, P, S, H, A, D, R, RA.
class SearchLog {
public:
    explicit SearchLog(SearchBar* bar) : m_bar(bar)
    {
        // Pairs each action with the member function that logs it, so one loop can make the
        // connections. The private alias Slot is declared further down; that works because a
        // constructor's body is compiled once the class is complete.
        const std::pair<SearchAction, Slot> slots[] = {
            {SearchAction::VALUE_CHANGED, &SearchLog::onValue},
            {SearchAction::NEXT, &SearchLog::onNext},
            {SearchAction::PREV, &SearchLog::onPrev},
            {SearchAction::SHOWN, &SearchLog::onShown},
            {SearchAction::HIDDEN, &SearchLog::onHidden},
            {SearchAction::ACTIVATE, &SearchLog::onActivate},
            {SearchAction::REPLACE, &SearchLog::onReplace},
            {SearchAction::REPLACE_ALL, &SearchLog::onReplaceAll},
        };
        for (const auto& [action, slot] : slots) {
            bar->connectSearchAction(action, slot, this);
        }
    }
    SlotResult onValue(SearchActionSlotData)
    {
        // The entry is built from the bar's own data while the announcement is under way, not from
        // the slot's argument. A term the bar holds back as too short is therefore logged as a
        // bare "V:".
        return add("V:" + wxString(m_bar->getData().term).ToStdString());
    }
    SlotResult onNext(SearchActionSlotData) { return add("N"); }
    SlotResult onPrev(SearchActionSlotData) { return add("P"); }
    SlotResult onShown(SearchActionSlotData) { return add("S"); }
    SlotResult onHidden(SearchActionSlotData) { return add("H"); }
    SlotResult onActivate(SearchActionSlotData) { return add("A"); }
    SlotResult onReplace(SearchActionSlotData) { return add("R"); }
    SlotResult onReplaceAll(SearchActionSlotData) { return add("RA"); }
    std::vector<std::string> log;

private:
    using Slot = SlotResult (SearchLog::*)(SearchActionSlotData);
    SlotResult add(const std::string& entry)
    {
        log.push_back(entry);
        return SlotResult::NEXT_SLOT;
    }
    SearchBar* m_bar;
};

using Log = std::vector<std::string>;

// Puts a plain text control and two bars on one frame. GoogleTest builds a new fixture object for
// each test, so the windows and the settings folder start fresh, while the controllers reached
// through getInstance() are shared by the tests of one run.
class SearchBarTest : public ::testing::Test {
protected:
    SearchBarTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        frame = new wxFrame(nullptr, wxID_ANY, "search", wxPoint(40, 40), wxSize(1100, 300));
        sizer = new wxBoxSizer(wxVERTICAL);
        other = new wxTextCtrl(frame, wxID_ANY, "elsewhere");
        sizer->Add(other, 0, wxEXPAND);
        first = addBar();
        second = addBar();
        frame->SetSizer(sizer);
        // Synthetic keys go to whichever window has the focus, so the frame must be shown and
        // active before a test types or clicks.
        controlstest::showAndActivate(frame);
        frame->Layout();
        testsupport::waitForInputHandled();
        // The shared term lives for the program's run: start each test without one.
        SearchBarSyncController::getInstance()->onSearchBarValueChange(SearchActionSlotData{first});
    }
    ~SearchBarTest() override
    {
        // wxWidgets deletes a top-level window later, during event handling, and its child windows
        // with it. That is why no child is deleted here and why a wait follows.
        frame->Destroy();
        testsupport::waitForInputHandled();
    }
    SearchBar* addBar()
    {
        auto* bar = new SearchBar(frame);
        sizer->Add(bar, 0, wxEXPAND);
        return bar;
    }
    void clickOn(wxWindow* window)
    {
        // The simulator takes screen coordinates, hence the screen rectangle. The target is its
        // centre: a window at left 40 with width 100 is clicked at x = 90.
        const wxRect rect = window->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        // The move is handled before the button goes down, so that the click meets a window which
        // already knows the pointer is over it.
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }
    void focus(wxWindow* window)
    {
        // The focus may change some time after the request, so this polls for up to 2000 ms. The
        // result is not passed on: a focus that does not arrive shows up in the test's later
        // expectations.
        window->SetFocus();
        waitFor([window] { return wxWindow::FindFocus() == window; }, 2000);
    }

    controlstest::CatcherFilter catcher;
    // As a member, the folder exists before the constructor body passes its path on, and it goes
    // after the destructor body has asked for the frame's destruction.
    TempDir m_settings;
    wxFrame* frame = nullptr;
    wxBoxSizer* sizer = nullptr;
    wxTextCtrl* other = nullptr;
    SearchBar* first = nullptr;
    SearchBar* second = nullptr;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(SearchBarTest, TypingSendsTheTermFromTheSecondCharacter)
{
    SearchLog log(first);
    focus(first->getTermField()->getTextCtrl());
    // The letters are sent and handled one by one so that the announcement for "a" can be told
    // apart from the one for "ab".
    simulator.Text("a");
    testsupport::waitForInputHandled();
    simulator.Text("b");
    testsupport::waitForInputHandled();
    // The single "a" is announced with an empty term; the second letter brings the whole "ab", not
    // just "b".
    EXPECT_EQ(log.log, (Log{"V:", "V:ab"}));
    log.log.clear();
    first->setData({L"ab", 0});
    EXPECT_TRUE(log.log.empty()) << "the field already shows the term";
    // A term that differs from the field's is announced and also written to the field, unlike the
    // repeated "ab" above.
    first->setData({L"xyz", 0});
    EXPECT_EQ(log.log, Log{"V:xyz"});
    EXPECT_EQ(first->getTermField()->GetValue(), "xyz");
}

TEST_F(SearchBarTest, ReturnShiftReturnAndEscapeInTheTermField)
{
    SearchLog log(first);
    focus(first->getTermField()->getTextCtrl());
    // Nothing has been typed, so this also shows that the stepping keys are announced while the
    // term is empty.
    simulator.Char(WXK_RETURN);
    testsupport::waitForInputHandled();
    simulator.Char(WXK_RETURN, wxMOD_SHIFT);
    testsupport::waitForInputHandled();
    simulator.Char(WXK_DOWN);
    testsupport::waitForInputHandled();
    EXPECT_EQ(log.log, (Log{"N", "P", "N"}));
    log.log.clear();
    simulator.Char(WXK_ESCAPE);
    testsupport::waitForInputHandled();
    // One Escape gives three entries: hidden, a value with the empty term, and hidden again. The
    // comparison fixes their number and order, so a change to the hiding steps shows up here.
    EXPECT_EQ(log.log, (Log{"H", "V:", "H"}));
    EXPECT_FALSE(first->IsShown());
}

TEST_F(SearchBarTest, ButtonsAndTheReplacementField)
{
    SearchLog log(first);
    clickOn(first->getNextButton());
    clickOn(first->getPrevButton());
    EXPECT_EQ(log.log, (Log{"N", "P"}));
    // The focus comes back to the term field after the server's own focus change of the click.
    EXPECT_TRUE(waitFor(
        [&] { return wxWindow::FindFocus() == first->getTermField()->getTextCtrl(); }, 2000));
    log.log.clear();

    // The later Return check means something only while the button is disabled, so the test stops
    // here if it is not.
    ASSERT_FALSE(first->getReplaceButton()->IsEnabled());
    clickOn(first->getReplacementField());
    ASSERT_TRUE(waitFor(
        [&] { return wxWindow::FindFocus() == first->getReplacementField()->getTextCtrl(); },
        2000));
    // The text and Return are sent without a wait between them; they are handled in the order
    // sent, so the field holds "new" when Return arrives.
    simulator.Text("new");
    simulator.Char(WXK_RETURN);
    testsupport::waitForInputHandled();
    // The log holds nothing but "R", so typing in the replacement field announces no search value
    // either.
    EXPECT_EQ(log.log, Log{"R"}) << "Return replaces also while the button is disabled";
    EXPECT_EQ(first->getReplacement(), "new");

    log.log.clear();
    clickOn(first->getCloseButton());
    // The close button leaves the same three entries as Escape in the term field.
    EXPECT_EQ(log.log, (Log{"H", "V:", "H"}));
    EXPECT_FALSE(first->IsShown());
}

TEST_F(SearchBarTest, ReplaceAllLabelCountsTheHits)
{
    first->setSearchResults(12);
    EXPECT_EQ(first->getReplaceAllButton()->getLabelText(), "Replace all 12");
    // Zero hits drop the number from the label instead of showing "Replace all 0". Both labels are
    // compared as literal text, so they depend on the language the fixture sets up.
    first->setSearchResults(0);
    EXPECT_EQ(first->getReplaceAllButton()->getLabelText(), "Replace all");
}

TEST_F(SearchBarTest, ShowingAndEnabling)
{
    SearchLog log(first);
    // Hiding first makes the later Show(true) a real change. The log is cleared after the field is
    // filled, so entries from this preparation do not count.
    first->Show(false);
    first->getTermField()->changeValue("x");
    log.log.clear();
    first->Show(true);
    EXPECT_EQ(log.log, (Log{"S", "V:x"})) << "showing takes a single character too";

    first->Enable(false);
    EXPECT_FALSE(first->IsShown()) << "disabling hides a visible bar";
    log.log.clear();
    // A disabled bar refuses to be shown: Show() returns false and nothing is announced.
    EXPECT_FALSE(first->Show(true));
    EXPECT_TRUE(log.log.empty());
    first->Enable(true);
    EXPECT_TRUE(first->IsShown()) << "enabling shows a bar hidden by disabling";

    // Here the bar is hidden before it is disabled, so enabling has nothing to bring back. The bar
    // has to remember whether disabling was what hid it.
    first->Show(false);
    first->Enable(false);
    first->Enable(true);
    EXPECT_FALSE(first->IsShown()) << "a bar hidden before disabling stays hidden";

    first->setActive(true);
    first->setActive(true);
    // Earlier steps have left other entries in the log, so the "A" entries are counted instead of
    // comparing the whole log. The second setActive(true) changes nothing and adds none.
    EXPECT_EQ(std::count(log.log.begin(), log.log.end(), "A"), 1);
}

TEST_F(SearchBarTest, ABarShownLaterGetsTheTermLastTyped)
{
    // The second bar is hidden while the term is typed into the first, so the term must reach it
    // at the latest when it is shown.
    second->Show(false);
    focus(first->getTermField()->getTextCtrl());
    simulator.Text("term");
    testsupport::waitForInputHandled();
    ASSERT_EQ(first->getData().term, L"term");
    SearchLog log(second);
    second->Show(true);
    EXPECT_EQ(second->getTermField()->GetValue(), "term");
    EXPECT_EQ(second->getData().term, L"term");
}

TEST_F(SearchBarTest, OpenSearchKeyReachesTheFocusedControlUntilABarIsActive)
{
    SearchBarToolBarController* tools = SearchBarToolBarController::getInstance();
    // The controller is shared by the tests of a run, so this checks that no earlier test has left
    // a bar active.
    ASSERT_EQ(tools->getActiveSearchBar(), nullptr);
    int keys = 0;
    // Counts key-down events for F alone, as pressing Control sends one of its own. Skip() lets
    // the control go on handling the key as usual.
    other->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        keys += event.GetKeyCode() == 'F' ? 1 : 0;
        event.Skip();
    });
    first->Show(false);
    focus(other);
    simulator.Char('F', wxMOD_CONTROL);
    testsupport::waitForInputHandled();
    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(first->IsShown());

    // A hidden bar can be made active. From here on Ctrl+F shows it, although the focus is in the
    // other control.
    first->setActive(true);
    ASSERT_EQ(tools->getActiveSearchBar(), first);
    focus(other);
    simulator.Char('F', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([&] { return first->IsShown(); }, 2000));
    EXPECT_EQ(keys, 1) << "the active bar takes the key";

    second->setActive(true);
    EXPECT_FALSE(first->isActive()) << "one active bar at a time";
    // Takes the activation back before the frame and its bars are destroyed.
    second->setActive(false);
}

TEST_F(SearchBarTest, Screenshot)
{
    // Fills the bar with a term, a hit count, enabled replace buttons and a replacement text, so
    // that the picture shows its parts in use.
    first->setData({L"interview", 0});
    first->setSearchResults(12);
    first->setReplaceEnabled(true);
    first->setReplaceAllEnabled(true);
    first->getReplacementField()->changeValue("conversation");
    frame->Layout();
    testsupport::waitForInputHandled();
    // Without the environment variable the picture goes below the current working directory.
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // wxImage can write PNG only once a handler for that format is registered; SaveFile() would
    // fail without it.
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(first, 5000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/search-bar.png", wxBITMAP_TYPE_PNG));
}
