// Reordering a selective filter's rows with the real pointer: a text dragged between two groups
// moves there and the change is announced; a row of the sources does not land among the codes.
#include "gui/filters/SelectiveFilter.h"

#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropTarget.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/Q7Canvas.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dnd/DragSteps.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <optional>
#include <string>
#include <vector>

using dragsteps::runDrag;
using dragsteps::StepTimer;

namespace {

// Shows one filter in a real, active frame, because the drags are made with the system's pointer
// and need true screen positions. The tests read the result from the filter's data and from the
// number of FILTER_CHANGED signals.
class SelectiveFilterDragTest : public ::testing::Test {
protected:
    SelectiveFilterDragTest()
    {
        controlstest::logToStderr();
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(40, 40), wxSize(900, 420));
        filter = SelectiveFilter::create(frame, "A", DropSourceId(11), DropSourceId(13));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(filter, 1, wxEXPAND);
        frame->SetSizer(sizer);
        controlstest::showAndActivate(frame);
        // The filter's setters announce as well, so a test has to set changes back to 0 after its
        // preparation.
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &SelectiveFilterDragTest::onChanged, this);
    }
    ~SelectiveFilterDragTest() override
    {
        frame->Destroy();
        // Lets the scheduled deletion of the frame and its filter take place before their project
        // is removed.
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    SlotResult onChanged(FilterActionSlotData)
    {
        ++changes;
        return SlotResult::NEXT_SLOT;
    }
    /// The screen point of the row of `businessId` on `canvas`, a third in from its left, at
    /// `fraction` of its height.
    std::optional<wxPoint> rowOnScreen(Q7Canvas* canvas, int businessId, double fraction)
    {
        // The search below reads the painted scopes, so the layout has to match the current items
        // first.
        canvas->layout(true, LayoutMode::Force);
        const wxSize client = canvas->GetClientSize();
        // Probes downwards in steps of two pixels, a third in from the left, until a scope of the
        // wanted item lies under the point.
        for (int y = 0; y < client.y; y += 2) {
            std::vector<PaintedScope> under;
            canvas->findScopesByHoverOrder(canvas->clientToVirtualPos(wxPoint(client.x / 3, y)),
                                           under);
            for (const PaintedScope& scope : under) {
                // The whole-row scope is wanted, not a smaller one inside it. hasPainted is asked
                // before getPainted is used.
                if (scope.getId() == SCOPE_FULL && scope.hasPainted() &&
                    scope.getPainted()->getBusinessId() == businessId) {
                    const wxRect& row = scope.getRect();
                    // Computed from the row's rectangle, not from the probe: a row at x 0, y 40,
                    // 300 wide and 20 high gives (100, 50) for fraction 0.5.
                    return canvas->virtualToScreenPos(wxPoint(
                        row.x + row.width / 3, row.y + static_cast<int>(row.height * fraction)));
                }
            }
        }
        // Also the result for a row outside the visible area, so callers check before they
        // dereference.
        return std::nullopt;
    }
    std::vector<int> leftItemIds() const
    {
        std::vector<int> ids;
        const FilterData data = filter->getFilterData();
        for (const auto& item : data.getTextAndGroups()) {
            // An expired entry turns into -1 and makes the comparison fail instead of crashing.
            ids.push_back(item.lock() ? item.lock()->getId() : -1);
        }
        return ids;
    }
    /// Drags from `grab` on `source` to `over` and releases once the target offers a position
    /// (or, without `expectPosition`, after a short look).
    bool dragTo(Q7Canvas* source, const wxPoint& grab, const wxPoint& over, DropTarget* target,
                bool expectPosition)
    {
        StepTimer steps;
        // All steps are queued before runDrag starts. The first small move, 20 pixels down from
        // the grab point, comes before the jump to the goal.
        steps.add([&] {
            simulator.MouseMove(grab + wxPoint(0, 20));
            return true;
        });
        steps.add([&] {
            simulator.MouseMove(over);
            return true;
        });
        steps.add([&] {
            // A refusing target has no valid position to wait for, so it is enough that the
            // pointer has arrived and pending input is handled.
            if (!expectPosition) {
                testsupport::waitForInputHandled();
                return wxGetMousePosition() == over;
            }
            // Returning false holds back the release. Letting go before the target has been
            // entered and has a valid position would test a drop without a place.
            return wxGetMousePosition() == over && target->isEntered() &&
                   target->getDropPosition().isValid();
        });
        steps.add([&] {
            simulator.MouseUp();
            return true;
        });
        const bool ran = runDrag(simulator, source, grab, steps);
        testsupport::waitForInputHandled();
        // Both must hold: the drag took place and no step failed.
        return ran && !steps.failed;
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    SelectiveFilter* filter = nullptr;
    int changes = 0;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(SelectiveFilterDragTest, ATextDraggedBetweenTwoGroupsMovesThere)
{
    const auto text = DocumentRegistry::createText(L"Interview", L"Words.", {0}, project);
    DocumentRegistry::insert(text, -1, project, false);
    const auto g1 = GroupRegistry::create(L"Group one", project, -1, false);
    const auto g2 = GroupRegistry::create(L"Group two", project, -1, false);
    filter->setTextFilterData(TextFilterData{{text}});
    filter->setGroupFilterData(GroupFilterData{{g1, g2}});
    frame->Layout();
    testsupport::waitForInputHandled();
    // Fixes the starting order, the text above both groups, against which the move is judged.
    ASSERT_EQ(leftItemIds(), (std::vector<int>{text->getId(), g1->getId(), g2->getId()}));
    changes = 0;

    const auto grab = rowOnScreen(filter->getSourcesCanvas(), text->getId(), 0.5);
    // 0.85 lies near the lower edge of the first group's row, which should place the text behind
    // that group: text, g1, g2 becomes g1, text, g2.
    const auto over = rowOnScreen(filter->getSourcesCanvas(), g1->getId(), 0.85);
    ASSERT_TRUE(grab && over);
    ASSERT_TRUE(
        dragTo(filter->getSourcesCanvas(), *grab, *over, filter->getSourcesDropTarget(), true));
    EXPECT_EQ(leftItemIds(), (std::vector<int>{g1->getId(), text->getId(), g2->getId()}));
    // Exactly one: the move may not be announced as a removal and an insertion.
    EXPECT_EQ(changes, 1);

    // Onto the code column: refused, nothing changes.
    const auto code = Code::create(L"Topic", project->getRootCode());
    project->getRootCode()->addChild(code, -1);
    CodeFilterData slice;
    slice.codes = {code};
    filter->setCodeFilterData(slice);
    frame->Layout();
    testsupport::waitForInputHandled();
    changes = 0;
    // Looked up afresh, because the text now stands in the second row and the old point would grab
    // the group.
    const auto again = rowOnScreen(filter->getSourcesCanvas(), text->getId(), 0.5);
    const auto codeRow = rowOnScreen(filter->getCodeCanvas(), code->getId(), 0.5);
    ASSERT_TRUE(again && codeRow);
    ASSERT_TRUE(
        dragTo(filter->getSourcesCanvas(), *again, *codeRow, filter->getCodesDropTarget(), false));
    // Checked together with the order below: a refused drop must neither change the list nor
    // announce anything.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(leftItemIds(), (std::vector<int>{g1->getId(), text->getId(), g2->getId()}));
}
