#include "gui/draw/wxDrawingSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <memory>

namespace {

/// A panel that records what its paint cycle handed to `draw()`.
class PaintProbe : public wxPanel, public wxDrawingSupport {
public:
    explicit PaintProbe(wxWindow* parent) : wxPanel(parent), wxDrawingSupport(this) {}

    void draw() override
    {
        ++draws;
        hadDc = getDc() != nullptr;
        drawText("one <em>two</em> three four five six", wxPoint(2, 2), 60, 2);
    }

    int draws = 0;
    bool hadDc = false;
};

}  // namespace

TEST(wxDrawingSupportTest, PaintHandsADcToDrawAndTakesItBackAfterwards)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(200, 120));
    auto* probe = new PaintProbe(frame);
    EXPECT_EQ(probe->getDrawingContext() != nullptr, true);
    EXPECT_EQ(probe->getDc(), nullptr);
    frame->Show();
    probe->Refresh();
    // The first paint comes once the X server has mapped the window; wait for it, bounded.
    for (int i = 0; i < 500 && probe->draws == 0; ++i) {
        wxTheApp->Yield(true);
        probe->Update();
        wxMilliSleep(10);
    }
    EXPECT_GE(probe->draws, 1);
    EXPECT_TRUE(probe->hadDc);
    EXPECT_EQ(probe->getDc(), nullptr);
    EXPECT_EQ(probe->getGc(), nullptr);
    EXPECT_DOUBLE_EQ(probe->getRetinaScale(), 1.0);
    frame->Destroy();
}
