// Code rows in a canvas panel on a real window, driven by the display's pointer: the hover tool
// tip, clicks on the close box and on a tool bar shown over a row.
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/Styles.h"

#include "ProjectFixture.h"
#include "RowsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/painted/CanvasPanelFrame.h"
#include "gui/painted/PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using scrolltest::movePointer;
using scrolltest::pumpUntil;

namespace {

constexpr ScopeId ADD = 5004;

/// A shown frame with a canvas panel listing a chain of nested codes with long names, each row
/// with a close box and the row's position as business id.
class RowsOnCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::shared_ptr<Code> parent;
        for (int i = 0; i < DEPTH; ++i) {
            parent = m_project.addCode(std::wstring(48, static_cast<wchar_t>(L'a' + i)), parent);
            m_codes.push_back(parent);
        }
        m_panel = m_window.panel();
        m_recorder = ActionRecorder{&m_log, Q7CanvasAction::LEFT_CLICK};
        canvas()->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &ActionRecorder::record,
                                        &m_recorder);
        m_box = PaintedBoxSizer::create(DEPTH, wxVERTICAL);
        for (int i = 0; i < DEPTH; ++i) {
            auto* row = new PaintedCode(&m_rowStyles, m_codes[static_cast<std::size_t>(i)], true);
            row->setBusinessId(i);
            m_rows.push_back(row);
            m_box->addPainted(row);
        }
        canvas()->setSizer(m_box);
        ASSERT_TRUE(m_window.showAndLayout());
    }
    void TearDown() override { m_window.close(); }

    Q7Canvas* canvas() const { return m_panel->getCanvas(); }
    /// The screen point in the middle of a scope of a laid-out element of a top-level panel or
    /// of a panel inside one (whose scopes are relative to it).
    wxPoint onScreen(PaintedPanel& panel, Painted* painted, ScopeId id) const
    {
        const auto scope = panel.findScope(PaintedScope(painted, wxRect(), id));
        EXPECT_TRUE(scope.has_value()) << id;
        const wxRect rect = scope ? panel.relToParent(scope->getRect()) : wxRect();
        return canvas()->virtualToScreenPos(rect.GetPosition() + rect.GetSize() / 2);
    }
    /// Clicks at the point and waits for the canvas to report the click.
    bool clickAt(const wxPoint& screen)
    {
        m_log.clear();
        if (!movePointer(m_simulator, screen)) {
            return false;
        }
        m_simulator.MouseClick();
        return pumpUntil([this] { return !m_log.empty(); });
    }

    static constexpr int DEPTH = 8;

    TextTable m_texts{{"REMOVE_FROM_FILTER", "Remove from selection"}, {"SET_COLOR", "Colour"}};
    ProjectFixture m_project;
    std::vector<std::shared_ptr<Code>> m_codes;
    SharedEntityStyles m_rowStyles;
    Styles m_buttonStyles;  // the tool bar's, outlives the canvas
    wxUIActionSimulator m_simulator;
    CanvasPanelFrame m_window{"rows", wxSize(900, 420)};
    Q7CanvasPanel* m_panel = nullptr;
    PaintedBoxSizer* m_box = nullptr;
    std::vector<PaintedCode*> m_rows;
    std::vector<Q7CanvasAction> m_log;
    ActionRecorder m_recorder;
};

}  // namespace

TEST_F(RowsOnCanvasTest, HoveringALongPathShowsItShortened)
{
    const std::shared_ptr<Code>& deepest = m_codes.back();
    ASSERT_GT(deepest->getPath().size(), 360u);
    const wxString expected(deepest->getSnippedPath(360));
    ASSERT_LE(expected.size(), 360u);
    PaintedCode* row = m_rows.back();
    ASSERT_TRUE(
        movePointer(m_simulator, onScreen(canvas()->getPaintedPanel(), row, ENTITY_SCOPE_MAIN)));
    EXPECT_TRUE(pumpUntil([&] { return canvas()->GetToolTipText() == expected; }))
        << canvas()->GetToolTipText();
    EXPECT_TRUE(row->isHovered(ENTITY_SCOPE_MAIN));
}

TEST_F(RowsOnCanvasTest, AClickOnTheCloseBoxReportsItsScope)
{
    ASSERT_TRUE(clickAt(onScreen(canvas()->getPaintedPanel(), m_rows[2], ENTITY_SCOPE_CLOSE)));
    const PaintedScope& clicked = canvas()->getLeftClickScope();
    EXPECT_EQ(clicked.getId(), ENTITY_SCOPE_CLOSE);
    ASSERT_EQ(clicked.getPainted(), m_rows[2]);
    EXPECT_EQ(clicked.getPainted()->getBusinessId(), 2);
}

TEST_F(RowsOnCanvasTest, ToolBarOverARowReportsTheRowsId)
{
    m_buttonStyles.setShared(true);
    PaintedPanel& overlay = canvas()->getOverlayPanel();
    auto* bar = new PaintedToolBar(&overlay, new Styles(), &m_buttonStyles);
    PaintedButton* add = bar->addToolBarButton(ADD, "Add", "Add a code", THEME_NONE);
    overlay.getSizer()->addPanel(bar);

    // Shown over the fourth row, as the code system does for the row under the pointer.
    const auto row =
        canvas()->getPaintedPanel().findScope(PaintedScope(m_rows[3], wxRect(), SCOPE_FULL));
    ASSERT_TRUE(row.has_value());
    bar->getStyles()->setAbsoluteLeftTop(row->getRect().GetPosition());
    bar->setBusinessId(m_rows[3]->getBusinessId());
    bar->setEnabled(true);
    canvas()->updateOverlay();

    ASSERT_TRUE(clickAt(onScreen(*bar, add, ADD)));
    const PaintedScope& clicked = canvas()->getLeftClickScope();
    EXPECT_EQ(clicked.getId(), ADD);
    ASSERT_EQ(clicked.getPainted(), add);
    EXPECT_EQ(clicked.getPainted()->getBusinessId(), 3);
}
