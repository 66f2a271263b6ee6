// The status line while the search view is shown: the last search's result count, kept until
// replaced, and an empty line after a reset and on every other view.
#include "gui/controls/Q7GroupedButton.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "gui/wiring/ViewSelectorControllers.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

/// The least of the search view's filter that the status line needs.
class FakeSearchFilter : public SearchFilterActionObserveable {
public:
    int getResultCount() const override { return count; }
    bool isAborted() const override { return aborted; }
    // Both values are stored before the notification goes out, so an observer that asks for the
    // count while being notified gets the new one. finish(5, true) stands for an aborted search
    // that still has five hits.
    void finish(int hits, bool wasAborted)
    {
        count = hits;
        aborted = wasAborted;
        notifySearchFilterAction(wasAborted ? SearchFilterAction::ABORT_SEARCH
                                            : SearchFilterAction::SEARCH_FINISHED);
    }
    void reset()
    {
        count = -1;
        aborted = false;
        notifySearchFilterAction(SearchFilterAction::RESET_SEARCH);
    }

    int count = -1;
    bool aborted = false;
};

// Puts a real frame with tabs, view area and status line around the fake filter, so the tests
// change views by simulated mouse clicks and read the text the user would see.
class SearchStatusControllerTest : public ::testing::Test {
protected:
    SearchStatusControllerTest()
    {
        controlstest::logToStderr();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(40, 40), wxSize(900, 400));
        selector = new ViewSelector(frame, 277, wxDefaultPosition);
        area = ViewPanelArea::create(frame);
        status = new StatusCtrl(frame, wxID_ANY, -1);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(selector, 0, wxEXPAND);
        sizer->Add(area, 1, wxEXPAND);
        sizer->Add(status, 0, wxEXPAND);
        frame->SetSizer(sizer);
        // The controller is joined to all three parts before setData() gives the selector its
        // views, so it is in place before a view can be selected.
        controller.setStatusCtrl(status);
        controller.setViewSelector(selector);
        controller.setSearchFilter(&filter);
        ViewSelectorData views;
        views.addLeftView(area->getView(VIEW_ID_TEXT)).addLeftView(area->getView(VIEW_ID_SUMMARY));
        views.addRightView(area->getView(VIEW_ID_SEARCH));
        selector->setData(views);
        controlstest::showAndActivate(frame);
        frame->Layout();
        testsupport::waitForInputHandled();
    }
    ~SearchStatusControllerTest() override
    {
        // Destroy() only queues a top-level window for deletion; the events handled next let that
        // happen while the filter and the controller still exist.
        frame->Destroy();
        testsupport::waitForInputHandled();
    }
    void clickTab(int viewId)
    {
        // The click goes to the tab's centre in screen coordinates: a left edge of 100 and a width
        // of 60 give x = 130. A failing assertion in here leaves only this helper, not the calling
        // test.
        const wxRect rect = selector->getTab(viewId)->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        ASSERT_TRUE(
            controlstest::waitFor([&] { return selector->getSelectedViewId() == viewId; }, 2000));
    }

    controlstest::CatcherFilter catcher;
    TempDir m_settings;
    wxFrame* frame = nullptr;
    ViewSelector* selector = nullptr;
    ViewPanelArea* area = nullptr;
    StatusCtrl* status = nullptr;
    // Declared before the controller, which gets its address, so it is destroyed after it.
    FakeSearchFilter filter;
    ViewSelectorSearchFilterStatusCtrlController controller;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(SearchStatusControllerTest, TheSearchViewShowsTheLastResultAndOtherViewsClearIt)
{
    clickTab(VIEW_ID_SEARCH);
    EXPECT_TRUE(status->getText().empty()) << "no search yet";

    // The text is read right after finish() returns, with no events handled between, so it has to
    // be set during the notification.
    filter.finish(12, false);
    EXPECT_EQ(status->getText(), "12 results");
    testsupport::waitForInputHandled();
    EXPECT_EQ(status->getText(), "12 results") << "kept until replaced";
    filter.finish(5, true);
    EXPECT_EQ(status->getText(), "5 results") << "an aborted search shows what it found";
    filter.reset();
    EXPECT_TRUE(status->getText().empty());

    filter.finish(12, false);
    clickTab(VIEW_ID_SUMMARY);
    EXPECT_TRUE(status->getText().empty());
    // The filter notifies nothing between the two clicks, so the text has to come back through the
    // change of view alone.
    clickTab(VIEW_ID_SEARCH);
    EXPECT_EQ(status->getText(), "12 results") << "coming back shows the result again";
}
