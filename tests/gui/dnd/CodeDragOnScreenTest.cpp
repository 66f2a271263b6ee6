// A whole drag on the display: a code row is pulled with the real pointer below another row of
// a code system. The platform's drag loop runs inside the canvas's motion handler, so a timer
// moves the pointer, looks at the screen and releases the button from within that loop.
#include "gui/dnd/CodeDropTargetData.h"
#include "gui/dnd/CodeManagerDropPositionFinder.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DragProvider.h"
#include "gui/dnd/DropSourceFactory.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/PanelDropIndicators.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/styles/Colours.h"

#include "DropListCanvas.h"
#include "gui/dnd/DragSteps.h"
#include "gui/painted/rows/ProjectFixture.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <vector>

using dragsteps::runDrag;
using dragsteps::StepTimer;

namespace {

constexpr DropSourceId CODES = DropSourceId(2);

wxColour colourAt(const wxImage& image, const wxPoint& point)
{
    if (!image.IsOk() || point.x < 0 || point.y < 0 || point.x >= image.GetWidth() ||
        point.y >= image.GetHeight()) {
        return wxColour();
    }
    return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y),
                    image.GetBlue(point.x, point.y));
}

/// Three top-level codes in a code system whose rows start drags and take drops.
class CodeDragOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_rowStyles.setDragHandleType(3);
        for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"}) {
            auto code = m_project.addCode(name);
            auto* row = new PaintedCode(&m_rowStyles, code, false);
            row->setWithLevelIndent(true);
            row->setWithCollapsible(true);
            row->updateLevel();
            m_rows.push_back(m_list.add(row, code->getId()));
            m_codes.push_back(code);
        }
        Q7Canvas* canvas = m_list.canvas();
        canvas->setDropSourceFactory(new EntityDropSourceFactory(CODES));
        m_target = new DropTarget(canvas, new CodeManagerDropPositionFinder(canvas));
        m_target->addAllowedDropSource(CODES);
        m_target->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
        m_target->setDropIndicator(new CodeManagerDropIndicator(canvas));
        m_target->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &CodeDragOnScreenTest::onDrop, this);
        canvas->SetDropTarget(m_target);
        ASSERT_TRUE(m_list.show());
    }

    SlotResult onDrop(DropTargetActionSlotData)
    {
        ++m_drops;
        m_dropped = m_target->getDropPosition().getTargetData<CodeDropTargetData>();
        return SlotResult::NEXT_SLOT;
    }

    /// A point of the row on the screen: `dx` from the row's left, in its lower (or upper) half.
    wxPoint onScreen(PaintedCode* row, int dx, bool lower) const
    {
        const wxRect rect = m_list.rectOf(row);
        const wxPoint virtualPos(rect.x + dx,
                                 lower ? rect.y + rect.height * 3 / 4 : rect.y + rect.height / 4);
        return m_list.canvas()->virtualToScreenPos(virtualPos);
    }

    ProjectFixture m_project;
    IndentedEntityStyles m_rowStyles;
    DropListCanvas m_list;
    std::vector<PaintedCode*> m_rows;
    std::vector<std::shared_ptr<Code>> m_codes;
    DropTarget* m_target = nullptr;
    wxUIActionSimulator m_simulator;
    int m_drops = 0;
    std::optional<CodeDropTargetData> m_dropped;
};

}  // namespace

TEST_F(CodeDragOnScreenTest, RowDraggedBelowTheNextRowLandsAfterIt)
{
    const wxPoint grab = onScreen(m_rows[0], 60, false);
    const wxPoint over = onScreen(m_rows[1], 60, true);
    DnDController* controller = DnDController::getInstance();
    bool dragRan = false;
    wxPoint imageAt;
    wxPoint pointerAt;
    wxImage picture;
    wxPoint linePos = wxDefaultPosition;
    StepTimer steps;
    steps.add([&] {
        m_simulator.MouseMove(grab + wxPoint(0, 20));
        return true;
    });
    steps.add([&] {
        dragRan = dragRan || controller->isInternalDragging();
        m_simulator.MouseMove(over);
        return true;
    });
    steps.add([&] {
        // The image follows at each feedback of the platform; wait until it has caught up.
        const DragProvider* frame = controller->getDragProvider();
        pointerAt = wxGetMousePosition();
        imageAt = frame != nullptr ? frame->GetPosition() : wxDefaultPosition;
        return pointerAt == over && frame != nullptr && frame->IsShown() &&
               imageAt == pointerAt + wxPoint(5, 5) && m_target->isDropPossible();
    });
    steps.add([&] {
        // The canvas paints the insertion line at its next paint.
        linePos = m_target->getDropPosition().getIndicatorPos();
        picture = WindowCapture::captureClientArea(m_list.canvas());
        return picture.IsOk() && linePos != wxDefaultPosition &&
               colourAt(picture, linePos + wxPoint(2, 1)) == Q7_ORANGE;
    });
    steps.add([&] {
        m_simulator.MouseUp();
        return true;
    });
    ASSERT_TRUE(runDrag(m_simulator, m_list.canvas(), grab, steps)) << "the drag did not start";

    EXPECT_FALSE(steps.failed) << "image at " << imageAt.x << "," << imageAt.y << ", pointer at "
                               << pointerAt.x << "," << pointerAt.y;
    EXPECT_TRUE(dragRan);
    EXPECT_EQ(imageAt, over + wxPoint(5, 5));
    ASSERT_EQ(m_drops, 1);
    ASSERT_TRUE(m_dropped.has_value());
    EXPECT_EQ(m_dropped->parent, m_project.m_project->getRootCode());
    EXPECT_EQ(m_dropped->index, 1) << "after Beta, counted without Alpha";
    EXPECT_EQ(m_dropped->level, 0);
    EXPECT_FALSE(controller->getDragProvider()->IsShown());
    // The line lies where the finder placed it: on Beta's last pixel row, from the start of
    // the top level's labels (after the collapse arrow's room).
    const wxRect beta = m_list.rectOf(m_rows[1]);
    EXPECT_EQ(linePos,
              wxPoint(beta.x + m_rows[1]->getScalableCollapsibleWidth(), beta.GetBottom()));
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(colourAt(picture, linePos + wxPoint(2, 1)), Q7_ORANGE);
    EXPECT_NE(colourAt(picture, linePos + wxPoint(2, -3)), Q7_ORANGE) << "a line, not a band";
    // For a person to look at: Q7_DND_PICTURE=<file.png> keeps the picture taken mid-drag.
    if (const char* path = std::getenv("Q7_DND_PICTURE")) {
        wxInitAllImageHandlers();
        picture.SaveFile(path, wxBITMAP_TYPE_PNG);
    }
}
