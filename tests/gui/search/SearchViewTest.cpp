// The search view on a shown frame, driven by synthetic keys and clicks: the term field and the
// find button, the result units, aborting and resetting a running search, autocoding with undo
// and redo, the scope following the project, and a picture of the view.
#include "gui/search/SearchViewArea.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "features/FeatureSwitch.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dnd/DragSteps.h"
#include "gui/dnd/DropTarget.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/ManagerScreenshots.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchFilterEditorController.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <map>
#include <type_traits>

using controlstest::settle;
using controlstest::waitFor;

namespace {

/// Counts the filter's selection announcements.
struct Signals {
    // The slots are bound to this object's address, so a copy of it would not count anything. What
    // happens before construction is not counted either; tests therefore set up the scope first
    // and create the counter afterwards.
    explicit Signals(SearchFilter* filter)
    {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED, &Signals::onFilter, this);
        // The casts pick the base class whose connect function is meant, one for texts and one for
        // codes.
        static_cast<TextFilterActionObserveable*>(filter)->connectTextFilterAction(
            TextFilterAction::TEXT_SELECTION_CHANGED, &Signals::onText, this);
        static_cast<CodeFilterActionObserveable*>(filter)->connectCodeFilterAction(
            CodeFilterAction::CODE_SELECTION_CHANGED, &Signals::onCode, this);
    }
    SlotResult onFilter(FilterActionSlotData)
    {
        ++filterChanged;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onText(TextFilterActionSlotData)
    {
        ++textSelection;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onCode(CodeFilterActionSlotData)
    {
        ++codeSelection;
        return SlotResult::NEXT_SLOT;
    }
    // Lets a test start a new section from zero, so that each expectation covers just the step
    // before it.
    void clear() { filterChanged = textSelection = codeSelection = 0; }
    int filterChanged = 0;
    int textSelection = 0;
    int codeSelection = 0;
};

/// Counts one search announcement.
struct ActionCounter {
    // Listens to one action; a test that follows two of them creates two counters. There is no
    // clear here, tests set the count back to 0 directly.
    ActionCounter(SearchFilter* filter, SearchFilterAction action)
    {
        filter->connectSearchFilterAction(action, &ActionCounter::on, this);
    }
    SlotResult on(SearchFilterActionSlotData)
    {
        ++count;
        return SlotResult::NEXT_SLOT;
    }
    int count = 0;
};

class SearchViewTest : public ::testing::Test {
protected:
    // Builds the data first, then the frame with the view, and fetches the filter last. The
    // project must be active and filled before the view is created, and the frame shown and
    // activated before keys and clicks can reach it.
    SearchViewTest()
    {
        static TempDir settings;
        static bool prefs = false;
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        // Done by the first test alone; the static directory keeps the settings path valid for the
        // tests after it.
        if (!prefs) {
            prefs = true;
            Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
            Inits::setLanguage();
        }
        // Set for each test and not just once, because tests change this preference and the
        // settings outlive them.
        mainPrefs->ChangePref(PREFID_SEARCHRESULT_WORDRANGE, 10);
        Project::setActiveProject(project);
        // Four hits of "abc": three in the first paragraph, at 8, 16 and 32, and one in the last.
        // The 30 words between keep ten-word windows apart: the window before the last hit takes
        // two words of its own paragraph and eight of the middle one, the window after the third
        // hit takes ten.
        interview = text(L"Interview",
                         L"We said abc and abc again, then abc.\x2029"
                         L"Nothing here but a long run of words that keeps the two hits apart, "
                         L"far more than ten words on either side of them, so that their "
                         L"windows never meet.\x2029"
                         L"A last abc.");
        // A text without a hit, which is also the member of the group, so the group by itself adds
        // no results.
        notes = text(L"Field notes", L"No hit at all.");
        CodeRegistry::create(project->getRootCode(), L"Topic", -1, false);
        topic = CodeRegistry::getRecent();
        group = GroupRegistry::create(L"Wave one", project, -1, false);
        group->add(std::static_pointer_cast<Groupable>(notes));

        frame = new wxFrame(nullptr, wxID_ANY, "search", wxPoint(0, 0), wxSize(1100, 820));
        view = SearchViewArea::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        controlstest::showAndActivate(frame);
        view->doSetActive(true);
        filter = view->getFilter();
        frame->Layout();
        testsupport::waitForInputHandled();
    }
    ~SearchViewTest() override
    {
        // The escape test is held statically and may still contain a function that captured this
        // test object. It is replaced before anything is taken down.
        SearchFilterEditorController::setEscapeTest([] { return false; });
        // wxWidgets deletes a destroyed frame later, once pending events are handled. The wait
        // lets that happen while the project still exists, so the view does not outlive its data.
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Text> text(const std::wstring& title, const std::wstring& content)
    {
        // A paragraph starts at 0 and after every separator. In the interview the first separator
        // is at 36, so the second paragraph starts at 37.
        std::vector<int> starts{0};
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (content[i] == L'\x2029') {
                starts.push_back(static_cast<int>(i) + 1);
            }
        }
        auto created = DocumentRegistry::createText(title, content, starts, project);
        DocumentRegistry::insert(created, -1, project, false);
        return created;
    }

    // Moves to the middle of the window and lets the move be handled before the button goes down,
    // so that the control has seen the pointer arrive. A failed assertion leaves this helper, not
    // the test that called it.
    void click(wxWindow* window)
    {
        ASSERT_TRUE(window->IsShownOnScreen());
        const wxRect rect = window->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }
    /// Types `term` into the focused term field and waits until the field shows it.
    void type(const wxString& term)
    {
        // The keys go to whatever has the focus, so the field must really have it before the first
        // one is sent. The wait below compares the whole content, so a second call succeeds only
        // if the new term has replaced the old one.
        ASSERT_TRUE(controlstest::focusAndWait(filter->getInputCtrl()));
        simulator.Text(term.utf8_str());
        ASSERT_TRUE(waitFor([&] { return filter->getSearchTerm() == term.ToStdWstring(); }, 3000))
            << filter->getSearchTerm();
    }
    /// Enter in the term field, then waits until the run is over.
    void pressEnter()
    {
        // Expects the focus to be in the term field already. A result count of -1 means that there
        // is no result, so any value from 0 on, including a search without hits, ends the wait.
        simulator.Char(WXK_RETURN);
        ASSERT_TRUE(waitFor([&] { return filter->getResultCount() >= 0; }, 5000));
        testsupport::waitForInputHandled();
    }
    // Counts the passages in the blocks of the editor, independently of the number the filter
    // reports. Comparing the two shows whether the filter's count matches the view.
    int shownPassages() const
    {
        return static_cast<int>(Block::getPassagesFrom(view->getEditor()->getFirstBlock()).size());
    }
    /// Runs `inject` before the run adds its passage number `at`, so that what it queues
    /// arrives at the run's next pause; the held-key check itself always says no.
    void injectDuringRun(std::function<void()> inject, int at = 0)
    {
        // The function and the counter are shared pointers because the lambda is stored as a
        // function object and may be copied; all copies must see the same counter and the same
        // cleared function.
        auto pending = std::make_shared<std::function<void()>>(std::move(inject));
        auto calls = std::make_shared<int>(0);
        SearchFilterEditorController::setEscapeTest([pending, calls, at] {
            // Counts the questions only until the injection has happened. With at = 1 the first
            // question passes and the second triggers it; after that the function is empty and
            // cannot run again.
            if (*pending && (*calls)++ == at) {
                (*pending)();
                *pending = nullptr;
            }
            // Saying no keeps the held key out of play, so a run can be ended only by the events
            // that were queued.
            return false;
        });
    }
    /// A text of `hits` hits of "abc", one per paragraph of two words.
    std::shared_ptr<Text> longText(int hits)
    {
        // The separator goes before each paragraph but the first, so the text does not end in an
        // empty paragraph. Together with the interview's four hits, 3000 paragraphs make 3004
        // results.
        std::wstring content;
        for (int i = 0; i < hits; ++i) {
            content += (i == 0 ? L"" : L"\x2029") + std::wstring(L"abc word");
        }
        return text(L"Long", content);
    }

    /// The rows of the scope list, top to bottom.
    std::vector<Painted*> rows() const
    {
        std::vector<Painted*> out;
        for (const PaintedSizerItem& item : filter->getScopeCanvas()->getSizer()->getSizerItems()) {
            // Items of the sizer that hold no painted element, if there are any, are not rows and
            // are passed over.
            if (Painted* row = item.getReference().getPainted()) {
                out.push_back(row);
            }
        }
        return out;
    }
    wxRect rectOf(Painted* row) const
    {
        // Asks the panel for the row's full area as it was painted. The rectangle is in the
        // canvas's virtual coordinates and has to be converted before a click; it is empty if the
        // row has no such area.
        const auto scope = filter->getScopeCanvas()->getPaintedPanel().findScope(
            PaintedScope(row, wxRect(), SCOPE_FULL));
        return scope ? scope->getRect() : wxRect();
    }
    /// The screen centre of the row's close box; found along the row's middle from its right.
    std::optional<wxPoint> closeBoxOf(Painted* row) const
    {
        // Tests point after point along the middle line until one lies in a close box and returns
        // the centre of that box in screen coordinates. Nothing is returned if the whole row has
        // none, so callers check before clicking.
        Q7Canvas* canvas = filter->getScopeCanvas();
        const wxRect rect = rectOf(row);
        for (int x = rect.GetRight(); x >= rect.x; --x) {
            std::vector<PaintedScope> under;
            canvas->findScopesByHoverOrder(wxPoint(x, rect.y + rect.height / 2), under);
            for (const PaintedScope& scope : under) {
                if (scope.getId() == ENTITY_SCOPE_CLOSE && scope.hasPainted()) {
                    const wxRect& box = scope.getRect();
                    return canvas->virtualToScreenPos(
                        wxPoint(box.x + box.width / 2, box.y + box.height / 2));
                }
            }
        }
        return std::nullopt;
    }
    // The counterpart of click() for painted rows, which are no windows and have no screen
    // rectangle to ask for. It expects a point already converted to screen coordinates.
    void clickAt(const wxPoint& point)
    {
        simulator.MouseMove(point);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> interview;
    std::shared_ptr<Text> notes;
    std::shared_ptr<Code> topic;
    std::shared_ptr<Group> group;
    wxFrame* frame = nullptr;
    SearchViewArea* view = nullptr;
    SearchFilter* filter = nullptr;
    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(SearchViewTest, TwoCharactersEnableFindAndEnterShowsTheHits)
{
    EXPECT_FALSE(filter->getFindButton()->IsEnabled());
    type("a");
    EXPECT_FALSE(filter->getFindButton()->IsEnabled());
    // Enter with one character does nothing.
    simulator.Char(WXK_RETURN);
    // There is no result to wait for, so the test waits until the key has been handled and then
    // checks that the count is still -1.
    testsupport::waitForInputHandled();
    EXPECT_EQ(filter->getResultCount(), -1);
    type("ab");
    EXPECT_TRUE(filter->getFindButton()->IsEnabled());
    pressEnter();
    // WORD_COUNT with ten words: the three hits of the first paragraph merge, the last stands
    // alone.
    EXPECT_EQ(filter->getResultCount(), 4);
    // "ab" is found in each of the four "abc". Hits and passages are counted separately, and the
    // button's label below names the passages, since those are what would be coded.
    EXPECT_EQ(filter->getPassageCount(), 2);
    EXPECT_EQ(shownPassages(), 2);
    ASSERT_TRUE(filter->getAutoCodeButton()->IsShown());
    EXPECT_EQ(filter->getAutoCodeButton()->getLabelText(), "Code search results (2)");

    // Typing again discards the results.
    simulator.Char(WXK_END);
    // With the cursor at the end, one backspace turns "ab" into "a". This takes away the results
    // and also falls below the two characters the find button needs.
    simulator.Char(WXK_BACK);
    ASSERT_TRUE(waitFor([&] { return filter->getSearchTerm() == L"a"; }, 2000));
    EXPECT_EQ(filter->getResultCount(), -1);
    EXPECT_FALSE(filter->getAutoCodeButton()->IsShown());
    EXPECT_EQ(view->getEditor()->getFirstBlock(), nullptr);
    EXPECT_FALSE(filter->getFindButton()->IsEnabled());
}

TEST_F(SearchViewTest, ResultUnitsShapeThePassages)
{
    struct Case {
        const char* name;
        wxWindow* button;
        int wordRange;
        int passages;
    };
    // All cases search the same four hits and differ in how they are grouped. With 100 words the
    // windows reach across the 30 words of the middle paragraph, so windows are not bound to one
    // paragraph. In the last case the 10 is set but has no effect.
    const Case cases[] = {
        // Three hits in one paragraph are one paragraph passage.
        {"paragraph", filter->getResultModeButton(SearchFilterResultMode::PARAGRAPH), 10, 2},
        // Range 0: each whole word; the hits stay apart.
        {"words with range 0", filter->getResultModeButton(SearchFilterResultMode::WORD_COUNT), 0,
         4},
        // A large range joins all windows of the text into one passage.
        {"words with a large range",
         filter->getResultModeButton(SearchFilterResultMode::WORD_COUNT), 100, 1},
        {"the hits", filter->getResultModeButton(SearchFilterResultMode::WORD), 10, 4},
    };
    type("abc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainPrefs->ChangePref(PREFID_SEARCHRESULT_WORDRANGE, c.wordRange);
        click(c.button);
        // The unit button was clicked last, so the focus is put back into the term field before
        // Enter is sent.
        ASSERT_TRUE(controlstest::focusAndWait(filter->getInputCtrl()));
        pressEnter();
        // The number of hits does not depend on the unit; only the passages made of them do.
        EXPECT_EQ(filter->getResultCount(), 4);
        EXPECT_EQ(filter->getPassageCount(), c.passages);
        EXPECT_EQ(shownPassages(), c.passages);
    }
    // The word-count button follows the preference; the unit stays.
    mainPrefs->ChangePref(PREFID_SEARCHRESULT_WORDRANGE, 5);
    // The label changes with the preference alone, without a click, and this must not select the
    // button: the unit is still WORD from the last case.
    EXPECT_EQ(filter->getResultModeButton(SearchFilterResultMode::WORD_COUNT)->getLabelText(),
              "+/- 5 words");
    EXPECT_EQ(filter->getData().resultMode, SearchFilterResultMode::WORD);
}

TEST_F(SearchViewTest, EscapeDuringARunStopsTheFillingOnceAndTheRunStillFinishes)
{
    longText(3000);
    ActionCounter aborts(filter, SearchFilterAction::ABORT_SEARCH);
    ActionCounter finished(filter, SearchFilterAction::SEARCH_FINISHED);
    type("abc");
    // With the hits themselves as the unit, each hit is a passage of its own, so a finished
    // filling would show 3004. That gives the upper bound used below.
    click(filter->getResultModeButton(SearchFilterResultMode::WORD));
    ASSERT_TRUE(controlstest::focusAndWait(filter->getInputCtrl()));
    injectDuringRun(
        [this] {
            // Two Escapes are queued at once, as from a key pressed twice. The second meets a run
            // that is already aborted and must not announce a second abort.
            for (int i = 0; i < 2; ++i) {
                auto* escape = new wxKeyEvent(wxEVT_KEY_DOWN);
                escape->m_keyCode = WXK_ESCAPE;
                escape->SetEventObject(filter->getInputCtrl());
                // The queue takes ownership of the event, which is why it is created with new and
                // not deleted here.
                filter->getInputCtrl()->GetEventHandler()->QueueEvent(escape);
            }
        },
        // The second look at the key, after the first thousand passages.
        1);
    pressEnter();
    EXPECT_TRUE(filter->isAborted());
    EXPECT_EQ(aborts.count, 1);
    EXPECT_EQ(finished.count, 1);
    // Escape ends the filling of the view, not the count: all hits are known, while just a part of
    // them is shown. The exact number of passages depends on where the run paused, so the test
    // checks bounds.
    EXPECT_EQ(filter->getResultCount(), 3004);
    EXPECT_GT(filter->getPassageCount(), 0);
    EXPECT_LT(filter->getPassageCount(), 3004);
    EXPECT_EQ(filter->getPassageCount(), shownPassages());
    // The passages that did get into the view can still be coded after an abort.
    EXPECT_TRUE(filter->getAutoCodeButton()->IsShown());
}

TEST_F(SearchViewTest, EnterDuringARunEndsItAndStartsANewOne)
{
    longText(3000);
    ActionCounter finished(filter, SearchFilterAction::SEARCH_FINISHED);
    ActionCounter aborts(filter, SearchFilterAction::ABORT_SEARCH);
    type("abc");
    // Without a second argument the injection comes at the first question, before any passage has
    // been added.
    injectDuringRun([this] {
        filter->getInputCtrl()->GetEventHandler()->QueueEvent(
            new wxCommandEvent(wxEVT_TEXT_ENTER, filter->getInputCtrl()->GetId()));
    });
    simulator.Char(WXK_RETURN);
    // A result count alone would not tell the two runs apart, so the test waits for the second end
    // announcement and for the search to be idle.
    ASSERT_TRUE(waitFor([&] { return finished.count >= 2 && !filter->isSearching(); }, 10000));
    // The Enter changed the search data, which ended the old run without a trace; the new run
    // that it asked for found all hits again.
    EXPECT_EQ(finished.count, 2);
    EXPECT_EQ(aborts.count, 1);
    // The abort belonged to the first run. The new one starts without the mark, and both counts
    // describe its results alone.
    EXPECT_FALSE(filter->isAborted());
    EXPECT_EQ(filter->getResultCount(), 3004);
    EXPECT_EQ(filter->getPassageCount(), shownPassages());
    EXPECT_GT(filter->getPassageCount(), 0);
}

TEST_F(SearchViewTest, AClearDuringARunLeavesNoOldResults)
{
    auto long3000 = longText(3000);
    TextFilterData texts;
    // A text in the scope is needed for the clear button to be shown at all; with an empty scope
    // it is hidden.
    texts.texts = {long3000};
    filter->setTextFilterData(texts);
    ASSERT_TRUE(filter->getClearButton()->IsShown());
    ActionCounter aborts(filter, SearchFilterAction::ABORT_SEARCH);
    type("abc");
    injectDuringRun([this] {
        // Queues the button's own event instead of a mouse click, so that it is delivered when the
        // run next lets events through.
        auto* press = new wxCommandEvent(wxEVT_BUTTON, SearchFilter::CLEAR_ID);
        press->SetEventObject(filter->getClearButton());
        filter->GetEventHandler()->QueueEvent(press);
    });
    simulator.Char(WXK_RETURN);
    // pressEnter() cannot be used here: it waits for a count from 0 on, and after a clear the
    // count must end at -1.
    ASSERT_TRUE(waitFor([&] { return !filter->isSearching(); }, 5000));
    testsupport::waitForInputHandled();
    EXPECT_EQ(aborts.count, 1);
    EXPECT_EQ(filter->getResultCount(), -1);
    EXPECT_EQ(filter->getPassageCount(), -1);
    EXPECT_EQ(view->getEditor()->getFirstBlock(), nullptr);
    EXPECT_FALSE(filter->getAutoCodeButton()->IsShown());
    // The clear takes the term and the scope along with the results.
    EXPECT_TRUE(filter->getSearchTerm().empty());
    EXPECT_TRUE(filter->isEmpty());
}

TEST_F(SearchViewTest, AClearAsTheShownHitsAreCountedLeavesNoOldResults)
{
    // The clear is queued when the run has filled the view and counted the hits in it: it
    // arrives where the run lets events through after the memos' update and before it counts
    // the passages, and no count may then stand for the emptied view.
    auto long3000 = longText(3000);
    TextFilterData texts;
    texts.texts = {long3000};
    filter->setTextFilterData(texts);
    // The struct below needs the type of this very test class: protected members of the fixture
    // may be reached through a pointer to the derived class, but not through one to the fixture
    // itself.
    ASSERT_TRUE(filter->getClearButton()->IsShown());
    using Self = std::remove_pointer_t<decltype(this)>;
    struct QueueClear {
        Self* test;
        int shownWhenQueued = -1;
        SlotResult on(EditorActionSlotData)
        {
            // The announcement may come more than once, also because of the clear itself. The -1
            // marks that nothing has been queued yet, so just the first one counts.
            if (shownWhenQueued < 0) {
                shownWhenQueued = test->shownPassages();
                auto* press = new wxCommandEvent(wxEVT_BUTTON, SearchFilter::CLEAR_ID);
                press->SetEventObject(test->filter->getClearButton());
                test->filter->GetEventHandler()->QueueEvent(press);
            }
            return SlotResult::NEXT_SLOT;
        }
    } queue{this};
    // Declared after the queue object and therefore destroyed before it, so the slot is
    // disconnected while the object it points to still exists.
    const boost::signals2::scoped_connection connection = view->getEditor()->connectEditorAction(
        EditorAction::SEARCH_RESULTS_CHANGED, &QueueClear::on, &queue);
    type("abc");
    click(filter->getResultModeButton(SearchFilterResultMode::WORD));
    ASSERT_TRUE(controlstest::focusAndWait(filter->getInputCtrl()));
    simulator.Char(WXK_RETURN);
    // Waits for both conditions, since the search is also idle before the Enter has been handled.
    ASSERT_TRUE(
        waitFor([&] { return queue.shownWhenQueued >= 0 && !filter->isSearching(); }, 5000));
    testsupport::waitForInputHandled();
    // Proves that the clear came at the intended moment, with the view already full. The scope
    // holds the long text alone, so it is 3000 here and not 3004.
    EXPECT_EQ(queue.shownWhenQueued, 3000);
    EXPECT_EQ(filter->getResultCount(), -1);
    EXPECT_EQ(filter->getPassageCount(), -1);
    EXPECT_EQ(view->getEditor()->getFirstBlock(), nullptr);
    EXPECT_FALSE(filter->getAutoCodeButton()->IsShown());
    EXPECT_TRUE(filter->getSearchTerm().empty());
}

TEST_F(SearchViewTest, AutocodingCodesTheShownPassagesAsOneUndoStep)
{
    // Both options are switched on so that they appear in the memo, but all four hits survive
    // them: each is lower case and stands as a word, also before a full stop.
    click(filter->getCaseSensitiveToggle());
    click(filter->getWholeWordToggle());
    click(filter->getResultModeButton(SearchFilterResultMode::WORD));
    type("abc");
    pressEnter();
    ASSERT_EQ(filter->getPassageCount(), 4);
    // Compared with the number before the click, so the codes the project already had do not
    // matter.
    const std::size_t codesBefore = project->getCodes().size();
    click(filter->getAutoCodeButton());
    ASSERT_TRUE(waitFor([&] { return project->getCodes().size() == codesBefore + 1; }, 2000));
    EXPECT_FALSE(filter->getAutoCodeButton()->IsShown());
    const auto code = CodeRegistry::getRecent();
    ASSERT_TRUE(code);
    // The new code takes its name from the search term and is placed directly under the root code.
    EXPECT_EQ(code->getName(), L"abc");
    EXPECT_EQ(code->getParent().lock(), project->getRootCode());
    // CODEMANAGER_INSERT_BOTTOM is 0 by default: the new code comes first.
    EXPECT_EQ(project->getRootCode()->getChildren().front(), code);
    EXPECT_EQ(code->getColour(), CodeColour(239, 124, 0));
    ASSERT_EQ(code->getMemos().size(), 1U);
    EXPECT_EQ(code->getMemos().front()->getContent(),
              L"Search term: abc(case-sensitive, only whole words)\nRange: Whole project\n"
              L"Results as: Word");
    const auto codings = PassageRegistry::getCodings(code);
    ASSERT_EQ(codings.size(), 4U);
    // The first "abc" of "We said abc" starts at 8. As the unit was the hit itself, the coding
    // covers three characters and no surrounding words.
    EXPECT_EQ(codings.front()->getRange(), Range(8, 3));

    // One undo has to take back the code and its four codings together. The results are still in
    // the view, so the button comes back with its old number, and the redo hides it again.
    CommandRegistry::undo(project);
    testsupport::waitForInputHandled();
    EXPECT_EQ(project->getCodes().size(), codesBefore);
    EXPECT_TRUE(PassageRegistry::getCodings(interview).empty());
    EXPECT_TRUE(filter->getAutoCodeButton()->IsShown());
    EXPECT_EQ(filter->getAutoCodeButton()->getLabelText(), "Code search results (4)");
    CommandRegistry::redo(project);
    testsupport::waitForInputHandled();
    EXPECT_EQ(project->getCodes().size(), codesBefore + 1);
    EXPECT_EQ(PassageRegistry::getCodings(interview).size(), 4U);
    EXPECT_FALSE(filter->getAutoCodeButton()->IsShown());

    // After a new search the older step leaves the button as the search left it.
    ASSERT_TRUE(controlstest::focusAndWait(filter->getInputCtrl()));
    // The same search runs once more, so the button now belongs to this new result and no longer
    // to the step on the undo stack.
    pressEnter();
    ASSERT_TRUE(filter->getAutoCodeButton()->IsShown());
    CommandRegistry::undo(project);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(filter->getAutoCodeButton()->IsShown());
    CommandRegistry::redo(project);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(filter->getAutoCodeButton()->IsShown());
}

TEST_F(SearchViewTest, TheScopeFollowsTheProject)
{
    auto third = text(L"Third", L"abc");
    CodeRegistry::create(project->getRootCode(), L"Other", -1, false);
    const auto other = CodeRegistry::getRecent();
    filter->setTextFilterData(TextFilterData{{interview, third}});
    filter->setGroupFilterData(GroupFilterData{{group}});
    filter->setCodeFilterData(CodeFilterData{{topic}, false, CodeFilterOperator::OR});
    // Created after the scope has been filled, so the three calls above are not counted.
    Signals signals(filter);
    ActionCounter resets(filter, SearchFilterAction::RESET_SEARCH);

    // The same texts in another order: nothing.
    filter->setTextFilterData(TextFilterData{{third, interview}});
    EXPECT_EQ(signals.filterChanged, 0);

    // Renaming a selected code, or a code not selected, only repaints.
    CodeCommand::createRenameCodeCommand(topic, L"Theme")->execute();
    // This code is outside the scope; the one before it is in it. In neither case does what the
    // search covers change, so nothing is announced and the results stay.
    CodeCommand::createRenameCodeCommand(other, L"Else")->execute();
    EXPECT_EQ(signals.filterChanged, 0);
    EXPECT_EQ(resets.count, 0);

    // Adding a text to a selected group resets the search.
    GroupCommand::createInsertToGroupCommand(group, third)->execute();
    // The text is already in the scope by itself, yet the change of the group counts as a change
    // of the scope. It is announced once and resets the search once.
    EXPECT_EQ(signals.textSelection, 1);
    EXPECT_EQ(signals.filterChanged, 1);
    EXPECT_EQ(resets.count, 1);

    // Deleting a selected text removes it, a text not in the scope sends nothing.
    signals.clear();
    auto loose = text(L"Loose", L"x");
    // Cleared again after the text was added, so that the next check sees nothing but the
    // deletion.
    signals.clear();
    resets.count = 0;
    DocumentCommand::createDeleteDocumentCommand(loose)->execute();
    EXPECT_EQ(signals.filterChanged, 0);
    DocumentCommand::createDeleteDocumentCommand(interview)->execute();
    EXPECT_EQ(signals.textSelection, 1);
    EXPECT_EQ(signals.filterChanged, 1);
    EXPECT_EQ(resets.count, 1);
    // The interview is gone from the scope and the text "Third" is what remains.
    ASSERT_EQ(filter->getFilterData().getTexts().size(), 1U);

    // Reordering: once per move, and a drop on itself does nothing.
    signals.clear();
    resets.count = 0;
    // Moves the group in front of the text "Third". Texts and groups share one list, so a group
    // can stand before a text.
    filter->moveScopeItem(group, third, false);
    EXPECT_EQ(signals.textSelection, 1);
    EXPECT_EQ(signals.codeSelection, 1);
    EXPECT_EQ(signals.filterChanged, 1);
    // The content controller resets on FILTER_CHANGED, the move itself once more.
    EXPECT_EQ(resets.count, 2);
    EXPECT_EQ(filter->getResultCount(), -1);
    EXPECT_EQ(filter->getFilterData().getTextAndGroups().front().lock(),
              std::static_pointer_cast<Memoable>(group));
    signals.clear();
    // Neither call may change anything: the first moves an item onto itself, the second would move
    // a code among the texts.
    filter->moveScopeItem(group, group, true);
    filter->moveScopeItem(topic, third, true);
    EXPECT_EQ(signals.filterChanged, 0);
}

TEST_F(SearchViewTest, PictureOfTheViewWithAScopeAndTheAutoCodeButton)
{
    // The topic gets a child, so that there is something for the subcode toggle to act on.
    CodeRegistry::create(topic, L"Subtopic", -1, false);
    filter->setTextFilterData(TextFilterData{{interview, notes}});
    filter->setGroupFilterData(GroupFilterData{{group}});
    filter->setCodeFilterData(CodeFilterData{{topic}, false, CodeFilterOperator::OR});
    EXPECT_FALSE(filter->getWholeProjectLabel()->IsShown());
    EXPECT_TRUE(filter->getScopeCanvasPanel()->IsShown());
    EXPECT_TRUE(filter->getSubcodesToggle()->IsShown());
    type("abc");
    pressEnter();
    ASSERT_TRUE(filter->getAutoCodeButton()->IsShown());
    // Taller, as after a drag of the border, so that all four rows show.
    filter->SetMinSize(wxSize(-1, filter->GetSize().y + 110));
    // A new minimum size takes effect with the next layout, so the layout has to run before the
    // picture is taken.
    frame->Layout();
    testsupport::waitForInputHandled();
    managerscreens::saveManagerScreenshot(frame, "search_view");
}

TEST_F(SearchViewTest, TheEmptyScopeShowsItsHintsAndCloseBoxesEmptyItAgain)
{
    EXPECT_TRUE(filter->getWholeProjectLabel()->IsShown());
    EXPECT_TRUE(filter->getSelectionHintLabel()->IsShown());
    EXPECT_FALSE(filter->getScopeCanvasPanel()->IsShown());
    EXPECT_FALSE(filter->getClearButton()->IsShown());
    EXPECT_FALSE(filter->getSubcodesToggle()->IsShown());
    {
        // The switch lasts for this block. The hint must follow it in both directions without the
        // view being rebuilt, which the check after the block completes.
        featurestest::FeatureSwitch aiRead(static_cast<FeatureId>(4), true);
        EXPECT_EQ(filter->getSelectionHintLabel()->getLabelText(),
                  languageString("FILTER_SELECTION_WITH_AI"));
    }
    EXPECT_EQ(filter->getSelectionHintLabel()->getLabelText(), languageString("FILTER_SELECTION"));

    filter->setTextFilterData(TextFilterData{{interview}});
    testsupport::waitForInputHandled();
    EXPECT_FALSE(filter->getWholeProjectLabel()->IsShown());
    EXPECT_TRUE(filter->getScopeCanvasPanel()->IsShown());
    EXPECT_TRUE(filter->getClearButton()->IsShown());
    ASSERT_EQ(rows().size(), 1U);

    // A click on the row itself keeps it; one on its close box removes it.
    Signals signals(filter);
    const wxRect row = rectOf(rows()[0]);
    // A quarter of the way along the row keeps the pointer away from the close box, which
    // closeBoxOf looks for from the right.
    clickAt(filter->getScopeCanvas()->virtualToScreenPos(
        wxPoint(row.x + row.width / 4, row.y + row.height / 2)));
    EXPECT_EQ(filter->getFilterData().getTexts().size(), 1U);
    // Looked up after the first click, from the rows as they are now, and checked because a row
    // may have no box.
    const auto close = closeBoxOf(rows()[0]);
    ASSERT_TRUE(close.has_value());
    settle(400);  // past the double-click time of the first click
    clickAt(*close);
    ASSERT_TRUE(waitFor([&] { return filter->getFilterData().getTexts().empty(); }, 2000));
    // Removing the last entry is a single change: one announcement for the texts and one for the
    // filter, after which the view shows the whole project again.
    EXPECT_EQ(signals.textSelection, 1);
    EXPECT_EQ(signals.filterChanged, 1);
    EXPECT_TRUE(filter->getWholeProjectLabel()->IsShown());
    EXPECT_FALSE(filter->getScopeCanvasPanel()->IsShown());
}

TEST_F(SearchViewTest, ClearKeepsTheSubcodeSwitchAndActivationIsSentOnce)
{
    CodeRegistry::create(topic, L"Subtopic", -1, false);
    filter->setCodeFilterData(CodeFilterData{{topic}, false, CodeFilterOperator::OR});
    ASSERT_TRUE(filter->getSubcodesToggle()->IsShown());
    // The switch is turned on before the clear, so its surviving value differs from the one set
    // above and cannot be mistaken for a default.
    click(filter->getSubcodesToggle());
    ASSERT_TRUE(filter->getFilterData().getWithSubcodes());
    click(filter->getResultModeButton(SearchFilterResultMode::PARAGRAPH));
    // Clearing empties the codes and puts the unit back to the word count, but leaves the subcode
    // setting alone. Data and buttons are both checked, as either could be left behind.
    filter->clear();
    EXPECT_TRUE(filter->getFilterData().codesEmpty());
    EXPECT_TRUE(filter->getFilterData().getWithSubcodes());
    EXPECT_TRUE(filter->getSubcodesToggle()->isSelected());
    EXPECT_EQ(filter->getData().resultMode, SearchFilterResultMode::WORD_COUNT);
    EXPECT_TRUE(filter->getResultModeButton(SearchFilterResultMode::WORD_COUNT)->isSelected());
    EXPECT_FALSE(filter->getResultModeButton(SearchFilterResultMode::PARAGRAPH)->isSelected());

    struct Activations {
        SlotResult on(FilterActionSlotData)
        {
            ++count;
            return SlotResult::NEXT_SLOT;
        }
        int count = 0;
    } activations;
    filter->connectFilterAction(FilterAction::ACTIVATE, &Activations::on, &activations);
    // Activating again after a deactivation is announced; the call after it finds the filter
    // already active and must stay silent, so the count is 1.
    view->doSetActive(false);
    view->doSetActive(true);
    filter->setActive(true);
    EXPECT_EQ(activations.count, 1);
}

TEST_F(SearchViewTest, DraggingTheSecondTextAboveTheFirstReordersTheScopeOnce)
{
    auto third = text(L"Third", L"abc");
    // The third text takes no part in the drag. It is there to show that the rest of the order
    // stays as it was.
    filter->setTextFilterData(TextFilterData{{interview, notes, third}});
    testsupport::waitForInputHandled();
    ASSERT_EQ(rows().size(), 3U);
    Signals signals(filter);
    ActionCounter resets(filter, SearchFilterAction::RESET_SEARCH);
    Q7Canvas* canvas = filter->getScopeCanvas();
    const wxRect first = rectOf(rows()[0]);
    // This is the second row, the one being dragged, not the last of the three.
    const wxRect last = rectOf(rows()[1]);
    // Both points lie in the upper quarter of their rows. For the target this matters, as the text
    // has to land above the first row and not below it.
    const wxPoint grab = canvas->virtualToScreenPos(wxPoint(last.x + 60, last.y + last.height / 4));
    const wxPoint over =
        canvas->virtualToScreenPos(wxPoint(first.x + 60, first.y + first.height / 4));
    dragsteps::StepTimer steps;
    // The steps are prepared before the drag begins and are worked through while it runs. Each
    // returns whether it is done. Two positions, two pixels apart, make sure that the pointer
    // really moves over the target row.
    steps.add([&] {
        simulator.MouseMove(over + wxPoint(0, 2));
        return true;
    });
    steps.add([&] {
        simulator.MouseMove(over);
        return true;
    });
    // Holds back the release of the button until the target accepts the drop; letting go earlier
    // would end the drag without a move.
    steps.add([&] { return filter->getDropTarget()->isDropPossible(); });
    steps.add([&] {
        simulator.MouseUp();
        return true;
    });
    ASSERT_TRUE(dragsteps::runDrag(simulator, canvas, grab, steps)) << "the drag did not start";
    ASSERT_TRUE(waitFor([&] { return signals.filterChanged > 0; }, 2000));
    testsupport::waitForInputHandled();
    const auto order = filter->getFilterData().getTextAndGroups();
    ASSERT_EQ(order.size(), 3U);
    EXPECT_EQ(order.front().lock(), std::static_pointer_cast<Memoable>(notes));
    EXPECT_EQ(order.back().lock(), std::static_pointer_cast<Memoable>(third));
    // As with a direct call of moveScopeItem, one move announces texts and codes once each and the
    // filter once, although no code was touched.
    EXPECT_EQ(signals.textSelection, 1);
    EXPECT_EQ(signals.codeSelection, 1);
    EXPECT_EQ(signals.filterChanged, 1);
    // A lower bound, as one move can reset the search more than once.
    EXPECT_GE(resets.count, 1);
}
