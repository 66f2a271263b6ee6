// The frame of the views on a shown window: the container with its six views, the tab bar's
// selection rules and the selector template.
#include "gui/views/Selector.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <vector>

using controlstest::waitFor;

namespace {

// The order here only serves the loops that visit each view; the order of the tabs comes from
// allViews().
constexpr int ALL_VIEWS[] = {VIEW_ID_AI_DIALOG, VIEW_ID_SEARCH, VIEW_ID_SELECTIVE,
                             VIEW_ID_SUMMARY,   VIEW_ID_TABLE,  VIEW_ID_TEXT};

/// A shown frame with the tab bar above the container, as in the main window, and a recorder of
/// the tab bar's notifications.
class ViewsTest : public ::testing::Test {
protected:
    // Builds the bar and the container as siblings under one frame and connects the recorder
    // before a test hands over a record, so the selection made by the first setData is recorded
    // too. The container's views exist from creation, while the bar has no tabs until setData.
    ViewsTest()
    {
        controlstest::logToStderr();
        // The frame is only created here. Tests that need tabs on screen or real mouse input call
        // showAndActivate themselves. The IsShown checks work without it, because wxWidgets
        // reports a window's own flag there and not its parents'.
        frame = new wxFrame(nullptr, wxID_ANY, "views", wxPoint(40, 40), wxSize(800, 400));
        selector = new ViewSelector(frame, 277, wxDefaultPosition);
        area = ViewPanelArea::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(selector, 0, wxEXPAND);
        sizer->Add(area, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The labels are set before a record reaches the bar, so the tabs take them over: the view
        // with id 368 gives a tab reading "V368".
        for (const int viewId : ALL_VIEWS) {
            area->getView(viewId)->setLabel(wxString::Format("V%d", viewId));
        }
        selector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &ViewsTest::onViewSelected, this);
    }
    ~ViewsTest() override
    {
        // The frame owns the bar and the container as its child windows, so destroying it is
        // enough. wxWidgets defers the deletion of a top-level window, hence the event handling
        // afterwards.
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    SlotResult onViewSelected(ViewSelectorActionSlotData data)
    {
        // Asks the sender for its selection instead of using a value from the notification, so the
        // tests also prove that the bar has already switched when it notifies.
        selections.push_back(data.source->getSelectedViewId());
        return SlotResult::NEXT_SLOT;
    }

    /// The main window's record: five tabs at the left, the search tab at the right end.
    ViewSelectorData allViews(bool withAIDialog = true) const
    {
        ViewSelectorData views;
        // The order of the calls is the order of the left tabs. The text view comes first and is
        // therefore the one that setData selects when nothing was selected before.
        views.addLeftView(area->getView(VIEW_ID_TEXT))
            .addLeftView(area->getView(VIEW_ID_SELECTIVE));
        // Leaving this view out gives a record that lacks a view which may be selected, the case
        // in which the bar has to fall back.
        if (withAIDialog) {
            views.addLeftView(area->getView(VIEW_ID_AI_DIALOG));
        }
        views.addLeftView(area->getView(VIEW_ID_SUMMARY)).addLeftView(area->getView(VIEW_ID_TABLE));
        views.addRightView(area->getView(VIEW_ID_SEARCH));
        return views;
    }

    wxFrame* frame;
    ViewSelector* selector;
    ViewPanelArea* area;
    // One id per notification in order of arrival. Tests clear it after their setup, so that what
    // remains stems from the step under test.
    std::vector<int> selections;
};

}  // namespace

TEST_F(ViewsTest, TheContainerHoldsSixHiddenViewsAndShowsOneAtATime)
{
    for (const int viewId : ALL_VIEWS) {
        SCOPED_TRACE(viewId);
        ViewArea* view = area->getView(viewId);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewId(), viewId);
        EXPECT_EQ(view->GetParent(), area);
        EXPECT_FALSE(view->IsShown());
        EXPECT_TRUE(view->isViewEnabled());
        EXPECT_FALSE(view->isActive());
    }
    EXPECT_EQ(area->GetId(), VIEW_PANEL_AREA_ID);
    EXPECT_EQ(area->getShownView(), nullptr);
    // An id that belongs to none of the six views yields null, not a default view.
    EXPECT_EQ(area->getView(357), nullptr);

    // An unknown id and a null view are both accepted and leave the container without a shown
    // view.
    area->setShownView(999);
    area->setShownView(nullptr);
    EXPECT_EQ(area->getShownView(), nullptr);

    // The same view is asked for by id and then by pointer. The second call must not hide it on
    // the way to showing it again.
    area->setShownView(VIEW_ID_SEARCH);
    area->setShownView(area->getView(VIEW_ID_SEARCH));
    EXPECT_TRUE(area->getView(VIEW_ID_SEARCH)->IsShown()) << "showing the shown view keeps it";
    area->setShownView(VIEW_ID_TABLE);
    EXPECT_FALSE(area->getView(VIEW_ID_SEARCH)->IsShown());
    EXPECT_TRUE(area->getView(VIEW_ID_TABLE)->IsShown());
    EXPECT_EQ(area->getShownView(), area->getView(VIEW_ID_TABLE));
}

TEST_F(ViewsTest, SetDataSelectsTheFirstLeftViewAndAnEqualRecordChangesNothing)
{
    selector->setData(allViews());
    EXPECT_EQ(selections, std::vector<int>{VIEW_ID_TEXT});
    ASSERT_EQ(selector->getTabs().size(), 6u);
    EXPECT_EQ(selector->getTabs().back()->GetId(), VIEW_ID_SEARCH) << "the right tab comes last";
    EXPECT_TRUE(selector->getTab(VIEW_ID_TEXT)->isSelected());
    EXPECT_EQ(selector->getTab(VIEW_ID_TABLE)->getLabelText(), "V368");
    EXPECT_FALSE(selector->getTab(VIEW_ID_TEXT)->AcceptsFocus()) << "left tabs refuse the focus";
    EXPECT_TRUE(selector->getTab(VIEW_ID_SEARCH)->AcceptsFocus());

    // The buttons are compared by address. allViews() builds a fresh record, so equality must
    // depend on its contents, and rebuilt tabs would show up as different pointers even with the
    // same ids and labels.
    const std::vector<Q7GroupedButton*> tabs = selector->getTabs();
    selector->setData(allViews());
    EXPECT_EQ(selector->getTabs(), tabs) << "the tabs are not rebuilt";
    EXPECT_EQ(selections.size(), 1u);
}

TEST_F(ViewsTest, ANewRecordKeepsTheSelectionWhenItHoldsItElseFallsBackToTheTextView)
{
    selector->setData(allViews());
    selector->setSelectedView(VIEW_ID_AI_DIALOG);
    selections.clear();

    ViewSelectorData withoutSearch = allViews();
    // The record keeps the views by id apart from the order of each side, so the search view has
    // to leave both for the record to stay consistent.
    withoutSearch.views.erase(VIEW_ID_SEARCH);
    withoutSearch.rightViews.clear();
    selector->setData(withoutSearch);
    EXPECT_TRUE(selections.empty()) << "the selection survives silently";
    EXPECT_EQ(selector->getSelectedViewId(), VIEW_ID_AI_DIALOG);
    EXPECT_TRUE(selector->getTab(VIEW_ID_AI_DIALOG)->isSelected());

    // This record lacks the selected view. The text view takes over with one notification, and the
    // tab of the missing view is gone.
    selector->setData(allViews(false));
    EXPECT_EQ(selections, std::vector<int>{VIEW_ID_TEXT});
    EXPECT_EQ(selector->getSelectedView(), area->getView(VIEW_ID_TEXT));
    EXPECT_EQ(selector->getTab(VIEW_ID_AI_DIALOG), nullptr);
}

TEST_F(ViewsTest, SelectingTheSelectedOrADisabledViewSendsNothing)
{
    selector->setData(allViews());
    selections.clear();
    // Four requests that must stay silent: the view already selected, an unknown id, null and,
    // further down, a disabled view. Restricting the enabled views in between sends nothing
    // either, because the selected text view stays enabled.
    selector->setSelectedView(VIEW_ID_TEXT);
    selector->setSelectedView(12345);
    selector->setSelectedView(nullptr);
    selector->setEnabledViews({VIEW_ID_TEXT, VIEW_ID_SEARCH});
    selector->setSelectedView(VIEW_ID_TABLE);
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(selector->getSelectedViewId(), VIEW_ID_TEXT);
}

TEST_F(ViewsTest, SteppingWrapsAndSkipsDisabledViews)
{
    selector->setData(allViews());
    struct Case {
        const char* name;
        std::vector<int> enabled;
        int from;
        bool forward;
        int expected;
    };
    // The full lists follow the order of the tabs, with 371 first and 358 last at the right end.
    // With only 371 and 368 enabled, a step forward from 371 passes 360, 356 and 366 and lands on
    // 368; the next one passes 358 and wraps to 371.
    const Case cases[] = {
        {"forward from the last tab wraps", {371, 360, 356, 366, 368, 358}, 358, true, 371},
        {"backward from the first tab wraps", {371, 360, 356, 366, 368, 358}, 371, false, 358},
        {"forward skips disabled views", {371, 368}, 371, true, 368},
        {"forward from the last enabled wraps", {371, 368}, 368, true, 371},
        {"one enabled view stays", {371}, 371, true, 371},
        {"one enabled view stays backward", {371}, 371, false, 371},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All views are enabled again before the start view is selected. Otherwise a start view
        // that the previous case had disabled would be refused and the step would begin elsewhere.
        selector->setEnabledViews({371, 360, 356, 366, 368, 358});
        selector->setSelectedView(c.from);
        // Only the cases with one or two enabled views restrict the bar here; those with six need
        // no change after the reset above.
        if (c.enabled.size() == 2) {
            selector->setEnabledViews({c.enabled[0], c.enabled[1]});
        } else if (c.enabled.size() == 1) {
            selector->setEnabledViews({c.enabled[0]});
        }
        selections.clear();
        selector->setNextSelectedView(c.forward);
        EXPECT_EQ(selector->getSelectedViewId(), c.expected);
        // A step that ends where it began is no change of selection and must not notify; any other
        // step notifies once.
        EXPECT_EQ(selections.size(), c.from == c.expected ? 0u : 1u);
    }
}

TEST_F(ViewsTest, DisablingTheSelectedViewHidesItsTabAndFallsBackToTheFirstEnabled)
{
    selector->setData(allViews());
    controlstest::showAndActivate(frame);
    selector->setSelectedView(VIEW_ID_SEARCH);
    selections.clear();

    // The selected search view is not in the new list, so the bar moves to the first enabled one.
    // The flag also reaches the views themselves, not just their tabs.
    selector->setEnabledViews({VIEW_ID_TEXT});
    EXPECT_EQ(selections, std::vector<int>{VIEW_ID_TEXT});
    EXPECT_EQ(selector->getEnabledViews(), std::vector<int>{VIEW_ID_TEXT});
    for (const int viewId : ALL_VIEWS) {
        SCOPED_TRACE(viewId);
        EXPECT_EQ(selector->getTab(viewId)->IsShown(), viewId == VIEW_ID_TEXT);
        EXPECT_EQ(area->getView(viewId)->isViewEnabled(), viewId == VIEW_ID_TEXT);
    }

    // With no enabled view the selection stays on the text view although its tab is hidden, so a
    // selected view is not necessarily a visible tab.
    selector->setEnabledViews({});
    EXPECT_EQ(selector->getSelectedViewId(), VIEW_ID_TEXT) << "nothing left to fall back to";
    EXPECT_FALSE(selector->getTab(VIEW_ID_TEXT)->IsShown());
}

TEST_F(ViewsTest, ClickingATabSelectsItsView)
{
    selector->setData(allViews());
    controlstest::showAndActivate(frame);
    selections.clear();
    Q7GroupedButton* search = selector->getTab(VIEW_ID_SEARCH);
    controlstest::CatcherFilter filter;
    wxUIActionSimulator simulator;
    // The simulator works in screen coordinates, so the centre is the tab's screen position plus
    // half its size.
    const wxPoint centre = search->GetScreenRect().GetPosition() + search->GetSize() / 2;
    simulator.MouseMove(centre);
    // Simulated pointer moves arrive asynchronously. Clicking before the pointer has reached the
    // tab would hit whatever lies under the old position.
    ASSERT_TRUE(waitFor([centre] { return wxGetMousePosition() == centre; }));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    EXPECT_TRUE(waitFor([this] { return selector->getSelectedViewId() == VIEW_ID_SEARCH; }));
    EXPECT_EQ(selections, std::vector<int>{VIEW_ID_SEARCH});
    EXPECT_TRUE(search->isSelected());
    EXPECT_FALSE(selector->getTab(VIEW_ID_TEXT)->isSelected());
}

namespace {

// Exercises the selector template with plain elements instead of views, so the selection rules are
// checked without a container behind them.
class SelectorTest : public ::testing::Test {
protected:
    SelectorTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "selector", wxPoint(40, 40), wxSize(400, 80));
        selector =
            new Selector<Q7GroupedButton, SelectorElement>(frame, wxID_ANY, wxDefaultPosition);
        selector->connectSelectorAction(SelectorAction::SELECTED, &SelectorTest::onSelected, this);
    }
    ~SelectorTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    SlotResult onSelected(SelectorActionSlotData)
    {
        // Fails on a null selection, so a notification may only come once an element is selected.
        selected.push_back(selector->getSelection()->getId());
        return SlotResult::NEXT_SLOT;
    }

    wxFrame* frame;
    Selector<Q7GroupedButton, SelectorElement>* selector;
    // Records hold the addresses of these elements, so they live in the fixture and outlast the
    // records made in the test.
    SelectorElement texts{369, "Texts"};
    SelectorElement codes{370, "Codes"};
    std::vector<int> selected;
};

}  // namespace

TEST_F(SelectorTest, TheFirstElementIsSelectedAndOnlyChangesAreAnnounced)
{
    EXPECT_EQ(selector->getSelection(), nullptr);
    // Without buttons even an id that a later record contains is ignored; it is not remembered,
    // since the first setData still selects 369.
    selector->setSelection(370);
    EXPECT_TRUE(selected.empty()) << "no buttons, no selection";

    SelectorData<SelectorElement> data;
    data.elements = {&texts, &codes};
    selector->setData(data);
    EXPECT_EQ(selector->getIds(), (std::vector<int>{369, 370}));
    EXPECT_EQ(selected, std::vector<int>{369});
    ASSERT_EQ(selector->getButtons().size(), 2u);
    EXPECT_TRUE(selector->getButtons()[0]->isSelected());

    selector->setData(data);
    EXPECT_EQ(selector->getButtons().size(), 2u) << "an equal record makes no buttons";
    // Neither the selected id nor an unknown one is announced, so the count stays at the single
    // notification from setData.
    selector->setSelection(369);
    selector->setSelection(4711);
    EXPECT_EQ(selected.size(), 1u);

    selector->setSelection(370);
    EXPECT_EQ(selected, (std::vector<int>{369, 370}));
    EXPECT_FALSE(selector->getButtons()[0]->isSelected());
    EXPECT_TRUE(selector->getButtons()[1]->isSelected());

    // Records compare their elements by address. A copy with the same id and title makes a
    // different record, so setData would not take it for the equal one.
    SelectorElement lookalike{369, "Texts"};
    SelectorData<SelectorElement> other;
    other.elements = {&lookalike, &codes};
    EXPECT_FALSE(other == data) << "equal ids and titles are still other elements";
}
