// Clicks with the display's real pointer on generic elements shown on a canvas: the scope and the
// business id that the canvas reports for the switch's sides and for the buttons of a tool bar
// laid over a row.
#include "gui/images/Q7ImageResource.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedImage.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"
#include "PaintedTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

using scrolltest::movePointer;
using scrolltest::pumpUntil;

namespace {

constexpr ScopeId CLICK_ADD = 5004;
constexpr ScopeId CLICK_FUSION = 5009;
constexpr int ROW_ID = 42;

/// A shown frame filled by a canvas with input: a switch, then a row 300 x 40 with a tool bar
/// laid over its right part. Records the canvas's clicks.
class ElementClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "element clicks", wxPoint(80, 80),
                              wxSize(400, 200), wxBORDER_NONE);
        m_canvas = new Q7Canvas(m_frame, wxID_ANY, 0, "canvas", true);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_canvas, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_recorder = ActionRecorder{&m_log, Q7CanvasAction::LEFT_CLICK};
        m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &ActionRecorder::record,
                                        &m_recorder);

        auto* column = PaintedBoxSizer::create(2, wxVERTICAL);
        m_switch = new PaintedSwitch(THEME_MEDIA_SETTINGS_SWITCH);
        m_switch->setLeftText("Audio");
        m_switch->setRightText("Video");
        column->addPainted(m_switch);

        auto* rowOverlay = PaintedAbsoluteSizer::create(2);
        m_row = new SizedPainted(wxSize(300, 40));
        m_row->setBusinessId(ROW_ID);
        rowOverlay->addPainted(m_row, BaseSize<wxPoint>(wxPoint(0, 0)));
        m_buttonStyles = new Styles();
        m_buttonStyles->setScaledSpace(4);
        m_canvas->addSharedStyles(m_buttonStyles);
        m_bar = new PaintedToolBar(&m_canvas->getPaintedPanel(), new Styles(), m_buttonStyles);
        m_add = m_bar->addToolBarButton(CLICK_ADD, &m_image, "Add", new Styles());
        m_fusion = m_bar->addToolBarButton(CLICK_FUSION, "Fusion", "Fuse", THEME_NONE);
        m_bar->getStyles()->setZIndex(1);
        m_bar->getStyles()->setScaledLeft(200).setScaledTop(8);
        m_bar->setBusinessId(ROW_ID);
        m_bar->setEnabled(true);
        rowOverlay->addPanel(m_bar);
        column->addSizer(rowOverlay);
        m_canvas->setSizer(column);

        m_frame->Show();
        m_frame->Layout();
        ASSERT_TRUE(pumpUntil([this] { return m_frame->IsShownOnScreen(); }));
        m_canvas->layout(false, LayoutMode::Force);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->Yield(true);
    }

    /// The screen point a few pixels inside the left end of the scope `id` of `painted`, which
    /// lies in `panel` (the canvas's main panel or a panel nested in it).
    wxPoint onScreen(const PaintedPanel& panel, Painted* painted, ScopeId id) const
    {
        const auto scope = panel.findScope(PaintedScope(painted, wxRect(), id));
        EXPECT_TRUE(scope.has_value()) << "scope " << id;
        if (!scope) {
            return wxPoint();
        }
        wxRect rect = scope->getRect();
        for (const PaintedPanel* nested = &panel; nested->getParent() != nullptr;
             nested = nested->getParent()) {
            rect = nested->relToParent(rect);
        }
        return m_canvas->virtualToScreenPos(rect.GetPosition() + wxPoint(4, rect.height / 2));
    }

    /// Clicks at the screen point and waits for the canvas to report the click.
    PaintedScope clickAt(const wxPoint& screen)
    {
        m_log.clear();
        EXPECT_TRUE(movePointer(m_simulator, screen));
        m_simulator.MouseClick();
        EXPECT_TRUE(pumpUntil([this] { return !m_log.empty(); })) << "no click reported";
        return m_canvas->getLeftClickScope();
    }

    wxUIActionSimulator m_simulator;
    wxFrame* m_frame = nullptr;
    Q7Canvas* m_canvas = nullptr;
    PaintedSwitch* m_switch = nullptr;
    SizedPainted* m_row = nullptr;
    Q7ImageResource m_image{redSquareSvg()};
    Styles* m_buttonStyles = nullptr;
    PaintedToolBar* m_bar = nullptr;
    PaintedImage* m_add = nullptr;
    PaintedButton* m_fusion = nullptr;
    std::vector<Q7CanvasAction> m_log;
    ActionRecorder m_recorder;
};

}  // namespace

TEST_F(ElementClickTest, ClicksOnTheSwitchsSidesReportTheirScopes)
{
    struct Case {
        const char* name;
        ScopeId side;
    };
    const Case cases[] = {{"left side", 5013}, {"right side", 5023}, {"left side again", 5013}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaintedScope clicked =
            clickAt(onScreen(m_canvas->getPaintedPanel(), m_switch, c.side));
        EXPECT_EQ(clicked.getId(), c.side);
        EXPECT_EQ(clicked.getPainted(), m_switch);
    }
}

TEST_F(ElementClickTest, ToolBarButtonsOverARowReportTheRowsBusinessId)
{
    struct Case {
        const char* name;
        Painted* button;
        ScopeId id;
    };
    const Case cases[] = {{"image button", m_add, CLICK_ADD},
                          {"label button", m_fusion, CLICK_FUSION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaintedScope clicked = clickAt(onScreen(*m_bar, c.button, c.id));
        EXPECT_EQ(clicked.getId(), c.id);
        EXPECT_EQ(clicked.getPainted(), c.button);
        ASSERT_NE(clicked.getPainted(), nullptr);
        EXPECT_EQ(clicked.getPainted()->getBusinessId(), ROW_ID);
    }
    const PaintedScope row = clickAt(onScreen(m_canvas->getPaintedPanel(), m_row, SCOPE_FULL));
    EXPECT_EQ(row.getPainted(), m_row) << "beside the tool bar the row itself is clicked";
}
