// The idle pass over the shown windows only.
#include "gui/utils/IdleEvents.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <map>
#include <string>

namespace {

/// A panel that counts its internal idle work and its idle events, and may ask for more.
class CountingPanel : public wxPanel {
public:
    CountingPanel(wxWindow* parent, bool wantsEvents) : wxPanel(parent)
    {
        // SetUp puts wxWidgets in the mode where idle events go only to windows with this extra
        // style. A panel made without it keeps events at 0, while internal still counts up.
        if (wantsEvents) {
            SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
        }
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            ++events;
            if (askForMore) {
                event.RequestMore();
            }
            event.Skip();
        });
    }
    void OnInternalIdle() override
    {
        ++internal;
        wxPanel::OnInternalIdle();
    }
    int internal = 0;
    int events = 0;
    bool askForMore = false;
};

class IdleEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The idle mode is static, shared by every window of the process, so the old value is kept
        // for TearDown to put back.
        m_previousMode = wxIdleEvent::GetMode();
        wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
        frame = new wxFrame(nullptr, wxID_ANY, "idle");
        shown = new CountingPanel(frame, true);
        // This panel sits inside shown, so it is reached only if the pass goes down into children.
        quiet = new CountingPanel(shown, false);
        hiddenPage = new CountingPanel(frame, true);
        insideHidden = new CountingPanel(hiddenPage, true);
        hiddenPage->Hide();
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy() on a frame defers the deletion, so the yield gives it a chance to happen. The
        // mode is restored last, which keeps any idle handling during the yield in the test's own
        // mode.
        frame->Destroy();
        wxTheApp->Yield(true);
        wxIdleEvent::SetMode(m_previousMode);
    }

    wxFrame* frame = nullptr;
    CountingPanel* shown = nullptr;
    CountingPanel* quiet = nullptr;
    CountingPanel* hiddenPage = nullptr;
    CountingPanel* insideHidden = nullptr;

private:
    wxIdleMode m_previousMode = wxIDLE_PROCESS_ALL;
};

TEST_F(IdleEventsTest, ShownWindowsDoTheirIdleWorkAndOnlyThoseThatAskGetTheEvent)
{
    wxIdleEvent event;
    EXPECT_FALSE(IdleEvents::sendToShownWindows(frame, event));
    EXPECT_EQ(shown->internal, 1);
    EXPECT_EQ(shown->events, 1);
    EXPECT_EQ(quiet->internal, 1) << "every shown window does its internal idle work";
    EXPECT_EQ(quiet->events, 0) << "the event only where the window asks for it";
    EXPECT_EQ(hiddenPage->internal + hiddenPage->events, 0) << "a hidden window is left out";
    EXPECT_EQ(insideHidden->internal + insideHidden->events, 0) << "with everything in it";

    hiddenPage->Show();
    shown->askForMore = true;
    wxIdleEvent again;
    EXPECT_TRUE(IdleEvents::sendToShownWindows(frame, again)) << "a handler asked for more";
    // The first pass skipped this panel, so the second brings it to 1, whereas shown is by then at
    // 2.
    EXPECT_EQ(insideHidden->internal, 1) << "shown again, it takes part again";
    EXPECT_EQ(insideHidden->events, 1);
}

TEST_F(IdleEventsTest, TheTopLevelPassLeavesHiddenTopLevelWindowsOut)
{
    // A wxFrame starts hidden until Show() is called. The panel inside is not hidden itself, so
    // only its frame's state can keep it out.
    auto* hiddenFrame = new wxFrame(nullptr, wxID_ANY, "hidden");
    auto* inHiddenFrame = new CountingPanel(hiddenFrame, true);
    IdleEvents::sendToShownTopLevelWindows();
    EXPECT_EQ(shown->events, 1);
    EXPECT_EQ(inHiddenFrame->internal + inHiddenFrame->events, 0);
    hiddenFrame->Destroy();
}

}  // namespace
