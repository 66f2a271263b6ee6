// The selective filter on a shown panel: its criteria and signals, the panel's headings, hints
// and buttons, the operator drop-down, close boxes clicked with the pointer, and the project's
// changes it follows.
#include "gui/filters/SelectiveFilter.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/popups/DropDownCtrl.h"
#include "settings/PreferenceManager.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <optional>
#include <string>

using controlstest::settle;
using controlstest::waitFor;

namespace {

wxString text(const char* key)
{
    // Expected labels are looked up by key, so the tests contain no wording of a particular
    // language.
    return languageStringOrKey(key);
}

// Connects all five change signals of the filter to one log of letters: T texts, G groups, A AI
// dialogs, C codes, F the filter as a whole. A string such as "TGAF" therefore checks which
// signals came, how often and in what order.
class SelectiveFilterTest : public ::testing::Test {
protected:
    SelectiveFilterTest()
    {
        controlstest::logToStderr();
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, wxID_ANY, "filter", wxPoint(40, 40), wxSize(900, 320));
        filter =
            SelectiveFilter::create(frame, "Selection A ...", DropSourceId(11), DropSourceId(13));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(filter, 1, wxEXPAND);
        frame->SetSizer(sizer);
        controlstest::showAndActivate(frame);
        // Connected after the filter is built and shown, so the log starts empty for each test.
        filter->connectFilterAction(FilterAction::FILTER_CHANGED, &SelectiveFilterTest::onChanged,
                                    this);
        filter->connectTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED,
                                        &SelectiveFilterTest::onTexts, this);
        filter->connectGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED,
                                         &SelectiveFilterTest::onGroups, this);
        filter->connectAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED,
                                            &SelectiveFilterTest::onDialogs, this);
        filter->connectCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED,
                                        &SelectiveFilterTest::onCodes, this);
    }
    ~SelectiveFilterTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto made = DocumentRegistry::createText(title, L"Words.", {0}, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }
    std::shared_ptr<Code> addCode(const std::wstring& name,
                                  const std::shared_ptr<Code>& parent = nullptr)
    {
        // Without a parent the code goes under the project's root. CodeRegistry is not involved,
        // so a test that wants the filter to notice a new code calls afterCreateCode itself.
        const auto under = parent ? parent : project->getRootCode();
        auto code = Code::create(name, under);
        under->addChild(code, -1);
        return code;
    }
    void selectCodes(FilterData::Codes codes, CodeFilterOperator op = CodeFilterOperator::OR)
    {
        // Starts from the current slice, which keeps the subcode setting. The operator is always
        // overwritten: a call that leaves it out sets OR.
        CodeFilterData slice = filter->getCodeFilterData();
        slice.codes = std::move(codes);
        slice.codeOperator = op;
        filter->setCodeFilterData(slice);
    }
    std::string take()
    {
        // Reading empties the log, so each check covers only what happened since the previous one.
        // Tests also call it just to discard the letters of their preparation.
        std::string out = log;
        log.clear();
        return out;
    }
    /// The screen centre of the close box of the row of `businessId` on `canvas`.
    std::optional<wxPoint> closeBoxOf(Q7Canvas* canvas, int businessId)
    {
        // Brings the scopes in line with the current rows before they are searched.
        canvas->layout(true, LayoutMode::Force);
        const wxRect visible(wxPoint(0, 0), canvas->GetClientSize());
        for (int y = 0; y < visible.height; y += 2) {
            // Runs from the right edge to the left, starting at the last pixel inside, in steps of
            // two.
            for (int x = visible.width - 1; x >= 0; x -= 2) {
                std::vector<PaintedScope> under;
                canvas->findScopesByHoverOrder(canvas->clientToVirtualPos(wxPoint(x, y)), under);
                for (const PaintedScope& scope : under) {
                    // Every row can have a close scope, so the item's id has to match as well.
                    if (scope.getId() == SelectiveFilter::CLOSE_SCOPE_ID && scope.hasPainted() &&
                        scope.getPainted()->getBusinessId() == businessId) {
                        // The centre keeps the click away from the edges: a box at x 280, y 10, 12
                        // by 12, gives (286, 16).
                        const wxRect& box = scope.getRect();
                        return canvas->virtualToScreenPos(
                            wxPoint(box.x + box.width / 2, box.y + box.height / 2));
                    }
                }
            }
        }
        return std::nullopt;
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    SelectiveFilter* filter = nullptr;
    std::string log;

private:
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onChanged(FilterActionSlotData) { return add('F'); }
    SlotResult onTexts(TextFilterActionSlotData) { return add('T'); }
    SlotResult onGroups(GroupFilterActionSlotData) { return add('G'); }
    SlotResult onDialogs(AIDialogFilterActionSlotData) { return add('A'); }
    SlotResult onCodes(CodeFilterActionSlotData) { return add('C'); }
};

}  // namespace

TEST_F(SelectiveFilterTest, AnEmptyFilterShowsHintsAndNoButton)
{
    EXPECT_TRUE(filter->getTextsHintLabel()->IsShown());
    // These are the hints for a filter without criteria. As soon as one column has items, the
    // other column's hint changes to its "all" wording, as the next tests check.
    EXPECT_EQ(filter->getTextsHintLabel()->getLabelText(), text("FILTER_TEXTS_AND_GROUPS"));
    EXPECT_EQ(filter->getCodesHintLabel()->getLabelText(), text("FILTER_CODES"));
    EXPECT_EQ(filter->getSourcesLabel()->getLabelText(), text("SOURCE_MANAGER_LABEL"));
    EXPECT_EQ(filter->getCodesLabel()->getLabelText(), text("CODE_MANAGER_LABEL"));
    EXPECT_FALSE(filter->getSourcesCanvasPanel()->IsShown());
    EXPECT_FALSE(filter->getCodeCanvasPanel()->IsShown());
    // Each of the three buttons needs something selected, so none may be visible yet.
    for (Q7Button* button : {filter->getClearButton(), filter->getSubcodesButton(),
                             filter->getPassagesAsCodingsButton()}) {
        EXPECT_FALSE(button->IsShown());
    }
    EXPECT_EQ(filter->GetId(), SelectiveFilter::PANEL_ID);
}

TEST_F(SelectiveFilterTest, SourcesAreCountedAndHintsFollowTheOtherColumn)
{
    const auto t1 = addText(L"t1");
    const auto t2 = addText(L"t2");
    const auto t3 = addText(L"t3");
    filter->setTextFilterData(TextFilterData{{t1}});
    // Setting texts alone sends the signals of all three source kinds, then one F. There is no C,
    // because the codes did not change.
    EXPECT_EQ(take(), "TGAF");
    EXPECT_EQ(filter->getSourcesLabel()->getLabelText(), text("SOURCE_MANAGER_LABEL") + " (1)");
    EXPECT_EQ(filter->getCodesHintLabel()->getLabelText(), text("FILTER_ALL_CODES_LABEL"));
    EXPECT_TRUE(filter->getClearButton()->IsShown());
    // Both remaining buttons concern codes, and none is selected.
    EXPECT_FALSE(filter->getSubcodesButton()->IsShown());
    EXPECT_FALSE(filter->getPassagesAsCodingsButton()->IsShown());

    // A group of three texts and one of them directly: three distinct texts.
    const auto group = GroupRegistry::create(L"G", project, -1, false);
    for (const auto& member : {t1, t2, t3}) {
        group->add(std::static_pointer_cast<Groupable>(member));
    }
    filter->setGroupFilterData(GroupFilterData{{group}});
    // t1 counts once although it is chosen directly and is also a member of the group: 1 + 3
    // entries, 3 distinct texts.
    EXPECT_EQ(filter->getSourcesLabel()->getLabelText(), text("SOURCE_MANAGER_LABEL") + " (3)");

    // The same texts in another order change nothing.
    filter->setTextFilterData(TextFilterData{{t1}});
    // One "TGAF" only, so setting {t1} again after the group added nothing.
    EXPECT_EQ(take(), "TGAF");  // the group slice above
    filter->setTextFilterData(TextFilterData{{t1}});
    EXPECT_EQ(take(), "");
}

TEST_F(SelectiveFilterTest, TheOperatorDropDownStandsBetweenTwoCodesAndKeepsTheOperator)
{
    const auto a = addCode(L"A");
    const auto b = addCode(L"B");
    const auto c = addCode(L"C");
    selectCodes({a});
    // An operator needs two codes to connect, so with one there is no control at all, and the
    // getter returns null.
    EXPECT_EQ(filter->getOperatorDropDown(), nullptr);
    EXPECT_EQ(filter->getCodesLabel()->getLabelText(), text("CODE_MANAGER_LABEL") + " (1)");
    EXPECT_EQ(filter->getTextsHintLabel()->getLabelText(), text("FILTER_ALL_TEXTS_LABEL"));
    take();

    selectCodes({a, b}, CodeFilterOperator::NAND);
    // Codes and operator change in the same call and are announced together, not as two changes.
    EXPECT_EQ(take(), "CF");
    DropDownCtrl* dropDown = filter->getOperatorDropDown();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->GetValue(), text("FILTER_OP_NAND"));
    // The same codes with another operator: the operator changes and is announced.
    selectCodes({a, b}, CodeFilterOperator::AND);
    // The list is equal to the one before, so this signal can come only from the operator.
    EXPECT_EQ(take(), "CF");
    EXPECT_EQ(filter->getFilterData().getCodeOperator(), CodeFilterOperator::AND);
    // A third code keeps the drop-down showing the operator.
    dropDown = filter->getOperatorDropDown();
    selectCodes({a, b, c}, CodeFilterOperator::AND);
    // Compares the pointers: the control has to be the same object, not a new one with the same
    // value.
    EXPECT_EQ(filter->getOperatorDropDown(), dropDown);
    // Back to one code, so the control goes away. AND is passed explicitly here and below, since
    // selectCodes would otherwise set OR.
    selectCodes({a}, CodeFilterOperator::AND);
    EXPECT_EQ(filter->getOperatorDropDown(), nullptr);
    selectCodes({a, c}, CodeFilterOperator::AND);
    ASSERT_NE(filter->getOperatorDropDown(), nullptr);
    // A newly made control has to start with the filter's operator and not with a default.
    EXPECT_EQ(filter->getOperatorDropDown()->GetValue(), text("FILTER_OP_AND"));
}

TEST_F(SelectiveFilterTest, ChoosingAnOperatorAnnouncesIt)
{
    selectCodes({addCode(L"A"), addCode(L"B")});
    // Drops the "CF" of the selection above, so that only the choice of operator is checked.
    take();
    DropDownCtrl* dropDown = filter->getOperatorDropDown();
    ASSERT_NE(dropDown, nullptr);
    // Index 2 is the third option, which the check below expects to be NAND. The filter starts
    // with OR here, so this is a real change.
    dropDown->commitSelection(dropDown->getOptions()[2]);
    testsupport::waitForInputHandled();
    EXPECT_EQ(filter->getFilterData().getCodeOperator(), CodeFilterOperator::NAND);
    EXPECT_EQ(take(), "CF");
}

TEST_F(SelectiveFilterTest, ClearEmptiesSourcesAndCodesOrOnlyTheCodes)
{
    const auto code = addCode(L"A");
    selectCodes({code});
    take();
    filter->clear();
    // Only codes were set, so the source letters must be missing.
    EXPECT_EQ(take(), "CF");
    EXPECT_TRUE(filter->getFilterData().empty());
    filter->clear();
    // Clearing an empty filter changes nothing and therefore stays silent.
    EXPECT_EQ(take(), "");

    filter->setTextFilterData(TextFilterData{{addText(L"t")}});
    selectCodes({code});
    take();
    filter->clear();
    // Sources and codes go in one change with a single F at the end. Clearing them one after the
    // other would give "TGAFCF".
    EXPECT_EQ(take(), "TGACF");
    EXPECT_TRUE(filter->getFilterData().empty());
    EXPECT_FALSE(filter->getClearButton()->IsShown());
}

TEST_F(SelectiveFilterTest, SubcodesFollowTheCodeTree)
{
    const auto parent = addCode(L"P");
    selectCodes({parent});
    // The selected code has no children yet, so there are no subcodes to include.
    EXPECT_FALSE(filter->getSubcodesButton()->IsShown());
    const auto child = addCode(L"C", parent);
    // The code is already in the tree when the filter is told; the button appears although the
    // selection is still just the parent.
    filter->afterCreateCode(child.get());
    EXPECT_TRUE(filter->getSubcodesButton()->IsShown());
    take();
    // Without "+subcodes" a new subcode sends nothing; with it, FILTER_CHANGED.
    const auto second = addCode(L"C2", parent);
    filter->afterCreateCode(second.get());
    // The list holds only the parent and subcodes are not included, so the new child does not
    // affect the result.
    EXPECT_EQ(take(), "");
    CodeFilterData slice = filter->getCodeFilterData();
    slice.withSubcodes = true;
    filter->setCodeFilterData(slice);
    take();
    const auto third = addCode(L"C3", parent);
    filter->afterCreateCode(third.get());
    // The selected list is still {P}, but with subcodes included the set of codes it covers has
    // grown.
    EXPECT_EQ(take(), "CF");
    // Deleting a subcode while "+subcodes" is set is a change although the list stays.
    filter->beforeDeleteCode(third.get());
    EXPECT_EQ(take(), "CF");
}

TEST_F(SelectiveFilterTest, PassagesAsCodingsNeedsTheTabThePassagesAndEnoughCriteria)
{
    const auto a = addCode(L"A");
    selectCodes({a});
    // The tab and the passages are granted first, which leaves the criteria as the only condition
    // missing.
    filter->enablePassagesAsCodings(true);
    filter->setPassagesInFilter(true);
    EXPECT_FALSE(filter->getPassagesAsCodingsButton()->IsShown())
        << "one code without sources only repeats that code's codings";
    filter->setTextFilterData(TextFilterData{{addText(L"t")}});
    // The same single code now meets a source, so the criteria suffice without a second code.
    EXPECT_TRUE(filter->getPassagesAsCodingsButton()->IsShown());
    // Takes back one condition while the others still hold; that alone has to hide the button.
    filter->enablePassagesAsCodings(false);
    EXPECT_FALSE(filter->getPassagesAsCodingsButton()->IsShown());
}

TEST_F(SelectiveFilterTest, RenamingASelectedGroupSendsNothingAddingAMemberDoes)
{
    const auto group = GroupRegistry::create(L"G", project, -1, false);
    filter->setGroupFilterData(GroupFilterData{{group}});
    take();
    // A new name does not change which texts the group selects, so views need no new result.
    filter->afterUpdateGroup(group, Group::NAME);
    EXPECT_EQ(take(), "");
    // The member is added first and reported afterwards, so the filter counts the new content when
    // it is told.
    group->add(std::static_pointer_cast<Groupable>(addText(L"t")));
    filter->afterUpdateGroup(group, Group::MEMBERS);
    EXPECT_EQ(take(), "TGAF");
    // The group itself is not counted, only the text in it: one group with one member gives 1.
    EXPECT_EQ(filter->getSourcesLabel()->getLabelText(), text("SOURCE_MANAGER_LABEL") + " (1)");
}

TEST_F(SelectiveFilterTest, AClickOnACloseBoxRemovesTheItemAClickOnTheNameDoesNot)
{
    const auto t1 = addText(L"first");
    const auto t2 = addText(L"second");
    const auto code = addCode(L"A");
    filter->setTextFilterData(TextFilterData{{t1, t2}});
    selectCodes({code});
    // The rows need their final places before the close boxes are searched and clicked.
    frame->Layout();
    testsupport::waitForInputHandled();
    // Clears the letters of the setters, so any letter from here on comes from a click.
    take();
    wxUIActionSimulator simulator;

    const auto box = closeBoxOf(filter->getSourcesCanvas(), t2->getId());
    ASSERT_TRUE(box.has_value());
    // The name first: nothing happens.
    simulator.MouseMove(*box - wxPoint(120, 0));
    // The pointer now stands 120 pixels left of the close box, on the same row. The move is
    // handled before the click so that the canvas knows what lies under it.
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    settle(400);  // past the canvas's double-click interval, after which a click is reported
    EXPECT_EQ(take(), "");
    simulator.MouseMove(*box);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    // The click is reported only after the double-click interval, so the log is polled for up to
    // three seconds instead of being read at once.
    ASSERT_TRUE(waitFor([&] { return !log.empty(); }, 3000));
    EXPECT_EQ(take(), "TGAF");
    // t2 was clicked and t1 must be the one left; checking the size alone would not tell them
    // apart.
    EXPECT_EQ(filter->getFilterData().getTexts().size(), 1U);
    EXPECT_EQ(filter->getFilterData().getTexts().front().lock(), t1);

    // The codes have a canvas of their own, so the box is searched there.
    const auto codeBox = closeBoxOf(filter->getCodeCanvas(), code->getId());
    ASSERT_TRUE(codeBox.has_value());
    simulator.MouseMove(*codeBox);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return !log.empty(); }, 3000));
    // Removing a code leaves the sources alone, so no source letter appears.
    EXPECT_EQ(take(), "CF");
    EXPECT_TRUE(filter->getFilterData().codesEmpty());
    // The last code is gone, so the hint takes the place of the list again.
    EXPECT_TRUE(filter->getCodesHintLabel()->IsShown());
}
