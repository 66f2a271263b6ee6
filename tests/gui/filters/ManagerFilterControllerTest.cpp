// The filter contract and the manager-filter synchronisation: activation signals, the union the
// side panels show, manager changes applied as differences to the active filters, echoes, and
// the text list's edit dialog that a selection cancels.
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManager.h"
#include "settings/Inits.h"

#include "FilterTestSupport.h"
#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>

namespace {

using filterstest::FakePanel;
using filterstest::TestFilter;
using TextPanel = FakePanel<Text, TextFilterManagerController>;

/// Records the filter's announcements as letters: F changed, A activate, D deactivate.
class FilterActionLog {
public:
    explicit FilterActionLog(FilterActionObserveable* filter)
    {
        // Only the filter's general signals are heard; the per-kind ones leave no letter. Letters
        // stand in order of arrival, so "AD" means activated, then deactivated.
        filter->connectFilterAction(FilterAction::FILTER_CHANGED, &FilterActionLog::onChanged,
                                    this);
        filter->connectFilterAction(FilterAction::ACTIVATE, &FilterActionLog::onActivate, this);
        filter->connectFilterAction(FilterAction::DEACTIVATE, &FilterActionLog::onDeactivate, this);
    }
    SlotResult onChanged(FilterActionSlotData) { return add('F'); }
    SlotResult onActivate(FilterActionSlotData) { return add('A'); }
    SlotResult onDeactivate(FilterActionSlotData) { return add('D'); }
    std::string log;

private:
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
};

// Joins a fake text panel to the text controller, with three texts in the active project. The
// controller is shared by all tests of the process, so the fixture has to hand over its panel at
// the start and take it away at the end.
class ManagerFilterTest : public ::testing::Test {
protected:
    ManagerFilterTest()
    {
        Project::setActiveProject(project);
        auto owned = std::make_unique<TextPanel>(controller);
        // The raw pointer is taken before the move, because the controller receives the owning
        // one. The tests may use it until the destructor replaces the link.
        panel = owned.get();
        controller->setManagerLink(std::move(owned));
    }
    ~ManagerFilterTest() override
    {
        // Unlinked first, while project and texts still exist, so that no later test meets this
        // panel through the shared controller.
        controller->setManagerLink(nullptr);
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Text> text(const std::wstring& title)
    {
        auto made = DocumentRegistry::createText(title, L"Words.", {0}, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }
    static void holdTexts(TestFilter& filter, FilterData::Texts texts)
    {
        // Changes the texts in a copy of the held data, so other kinds stay as they are and
        // setData sees a difference in texts only.
        FilterData data = filter.getData();
        data.setTexts(texts);
        filter.setData(data);
    }
    static std::wstring names(const FilterData::Texts& texts)
    {
        // Keeps the filter's own order, for tests that check where an item was added: {t2, t1}
        // gives "t2,t1". An expired entry appears as "?" instead of being dropped.
        std::wstring out;
        for (const auto& entry : texts) {
            out += (out.empty() ? L"" : L",") + (entry.lock() ? entry.lock()->getName() : L"?");
        }
        return out;
    }
    /// The panel's selection, sorted: panels compare selections without order.
    static std::wstring sortedNames(const FilterData::Texts& texts)
    {
        std::vector<std::wstring> all;
        for (const auto& entry : texts) {
            all.push_back(entry.lock() ? entry.lock()->getName() : L"?");
        }
        std::sort(all.begin(), all.end());
        std::wstring out;
        for (const auto& name : all) {
            out += (out.empty() ? L"" : L",") + name;
        }
        return out;
    }
    std::wstring shown() const
    {
        // The items are copied into FilterData::Texts, the type that sortedNames takes.
        return sortedNames(FilterData::Texts(panel->selection.begin(), panel->selection.end()));
    }

    // Must stay declared above the texts: their initialisers call text(), which already uses the
    // project. Members are built in declaration order, before the constructor body runs.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    TextFilterManagerController* controller = TextFilterManagerController::getInstance();
    TextPanel* panel = nullptr;
    std::shared_ptr<Text> t1 = text(L"t1");
    std::shared_ptr<Text> t2 = text(L"t2");
    std::shared_ptr<Text> t3 = text(L"t3");
};

}  // namespace

TEST(FilterBaseTest, SetActiveAnnouncesOnlyChanges)
{
    TestFilter filter;
    FilterActionLog log(&filter);
    // Sets the state the filter already has, so no D may be logged.
    filter.setActive(false);
    EXPECT_EQ(log.log, "") << "a new filter is inactive";
    filter.setActive(true);
    // The repeated activation adds no second A, which is why the log reads "AD" and not "AAD".
    filter.setActive(true);
    filter.setActive(false);
    EXPECT_EQ(log.log, "AD");
    EXPECT_FALSE(filter.isActive());

    // Value 0 of the filter's own signal is FILTER_CHANGED, whatever kind of item changed.
    const auto group = std::make_shared<Group>(L"g");
    FilterData data;
    data.setGroups({group});
    filter.setData(data);
    // The group signal that goes out first is not connected to this log; the single F comes from
    // the FILTER_CHANGED after it.
    EXPECT_EQ(log.log, "ADF");
}

TEST_F(ManagerFilterTest, ActivationShowsTheUnionAndRepeatedSignalsLeaveThePanelAlone)
{
    TestFilter a;
    TestFilter b;
    // Both calls send the text signal and FILTER_CHANGED, yet the push count must stay at zero
    // while neither filter is active.
    holdTexts(a, {t1, t2});
    holdTexts(b, {t2, t3});
    EXPECT_EQ(panel->pushes, 0) << "inactive filters do not reach the panel";

    a.setActive(true);
    EXPECT_EQ(shown(), L"t1,t2");
    // Taken after the first activation, so the comparison covers the repeated signal alone.
    const int pushes = panel->pushes;
    // Called directly, because setActive(true) on an active filter announces nothing and so could
    // not produce a second ACTIVATE.
    controller->onFilterActivate(FilterActionSlotData{&a});
    EXPECT_EQ(panel->pushes, pushes) << "a second ACTIVATE does not touch the panel";

    b.setActive(true);
    EXPECT_EQ(sortedNames(controller->getTextsOfActiveFilters()), L"t1,t2,t3");
    // {t1, t2} and {t2, t3} have four entries but three distinct texts; a union that merely joined
    // the lists would give 4.
    EXPECT_EQ(controller->getTextsOfActiveFilters().size(), 3U) << "t2 once";
    a.setActive(false);
    // t1 goes with the filter that held it, while t2 stays because the other filter still holds
    // it.
    EXPECT_EQ(shown(), L"t2,t3");
    b.setActive(false);
    EXPECT_EQ(shown(), L"") << "deactivating the last filter clears the panel";
    // A DEACTIVATE for a filter that has already left must be harmless too; the panel is empty
    // before and after.
    controller->onFilterDeactivate(FilterActionSlotData{&b});
    EXPECT_EQ(shown(), L"");
}

TEST_F(ManagerFilterTest, PanelChangesGoIntoEveryActiveFilterAsADifference)
{
    TestFilter a;
    TestFilter b;
    holdTexts(a, {t1});
    holdTexts(b, {t2});
    a.setActive(true);
    b.setActive(true);
    EXPECT_EQ(shown(), L"t1,t2");

    // The panel goes from {t1, t2} to {t2}: t1 is removed and nothing is added. The first filter
    // drops to empty and the second, which never had t1, keeps t2.
    panel->userSelects({t2});
    EXPECT_EQ(names(a.getTextFilterData().texts), L"") << "t1 leaves its filter";
    EXPECT_EQ(names(b.getTextFilterData().texts), L"t2") << "and only its filter";

    // From {t2} to {t2, t3} only t3 is new, so both filters gain t3. The first does not gain t2,
    // which was selected before; writing the whole selection into each filter would have given it
    // "t2,t3".
    panel->userSelects({t2, t3});
    EXPECT_EQ(names(a.getTextFilterData().texts), L"t3");
    EXPECT_EQ(names(b.getTextFilterData().texts), L"t2,t3");

    // One filter's own change shows in the panel but does not spread to the other filter.
    holdTexts(a, {t3, t1});
    // The union of {t3, t1} and {t2, t3}. Pushing it makes the fake panel announce the new
    // selection in turn. If that echo were taken for a user's change, t1 would be added to the
    // second filter, which the next check rules out.
    EXPECT_EQ(shown(), L"t1,t2,t3");
    EXPECT_EQ(names(b.getTextFilterData().texts), L"t2,t3");
    a.setActive(false);
    b.setActive(false);
}

TEST_F(ManagerFilterTest, WithOneActiveFilterAFurtherSelectionIsAppended)
{
    TestFilter single;
    holdTexts(single, {t2});
    single.setActive(true);
    // The filter already holds t2, so only t1 is new. The unsorted names show that it goes behind
    // t2 and the existing order is kept.
    panel->userSelects({t2, t1});
    EXPECT_EQ(names(single.getTextFilterData().texts), L"t2,t1");
    // Replaces {t2, t1} as a whole; nothing of the old selection may remain in the panel.
    holdTexts(single, {t3});
    EXPECT_EQ(shown(), L"t3") << "a single filter's own change shows at once";
    single.setActive(false);
}

TEST_F(ManagerFilterTest, WithoutAnActiveFilterAPanelSelectionChangesNoFilter)
{
    TestFilter idle;
    holdTexts(idle, {t1});
    // Read after holdTexts, which has already counted one call itself.
    const int calls = idle.setCalls;
    // An unchanged call count is stricter than unchanged texts: not even a setter with the same
    // content may be called.
    panel->userSelects({t2, t3});
    EXPECT_EQ(idle.setCalls, calls);
    EXPECT_EQ(names(idle.getTextFilterData().texts), L"t1");

    // The selection was remembered: activating and then dropping t2 removes only t2.
    idle.setActive(true);
    // Activation shows the filter's own list in place of the t2 and t3 that the user had selected;
    // the two are not merged.
    EXPECT_EQ(shown(), L"t1");
    idle.setActive(false);
}

TEST_F(ManagerFilterTest, DeletedItemsMatchNothingStayInTheFilterAndDoNotLoop)
{
    TestFilter a;
    // Made directly and not inserted into the project, so that the local pointer can be the last
    // owner.
    auto gone = std::make_shared<Text>(L"gone", std::wstring(L"x"), std::vector<int>{0}, project);
    holdTexts(a, {t1, gone});
    a.setActive(true);
    const std::weak_ptr<Text> watch = gone;
    gone.reset();
    // Guards the premise: if filter, panel or controller kept the text alive, the rest would test
    // an ordinary item.
    ASSERT_TRUE(watch.expired());
    panel->userSelects({t1, t3});
    // t1, the expired entry and the new t3. The dead entry is missing from the panel's selection
    // but is not treated as deselected. Reaching this line also shows that the exchange between
    // panel and filter comes to an end.
    EXPECT_EQ(a.getTextFilterData().texts.size(), 3U);
    a.setActive(false);
}

TEST_F(ManagerFilterTest, ADestroyedActiveFilterLeavesThePanel)
{
    {
        // The inner scope destroys the filter while it is still active and without
        // setActive(false), so the controller hears of it through removeFilter in the destructor.
        TestFilter a;
        holdTexts(a, {t1});
        a.setActive(true);
        EXPECT_EQ(shown(), L"t1");
    }
    EXPECT_EQ(shown(), L"");
    panel->userSelects({t2});  // must not reach the destroyed filter
}

namespace {

/// The four real side panels in a shown frame, joined to their controllers.
class PanelsFilterTest : public ::testing::Test {
protected:
    // Builds in a fixed order: settings, project and items, windows, then the links to the
    // controllers. The controllers are joined last, when each panel is already initialised.
    PanelsFilterTest()
    {
        controlstest::logToStderr();
        // Keeps the preferences in this test's own directory. m_settings is a member and so exists
        // before this body runs.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        // Created here and not in a member initialiser as in ManagerFilterTest, so that
        // preferences and language are set first.
        project = ProjectRegistry::create();
        Project::setActiveProject(project);
        for (const wchar_t* title : {L"t1", L"t2", L"t3"}) {
            auto made = DocumentRegistry::createText(title, L"Words.", {0}, project);
            DocumentRegistry::insert(made, -1, project, false);
            texts.push_back(made);
        }
        for (const wchar_t* name : {L"c1", L"c2"}) {
            CodeRegistry::create(project->getRootCode(), name, -1, false);
            // The new code is fetched as the most recent one, so this has to follow its create
            // call directly, before another code is made.
            codes.push_back(CodeRegistry::getRecent());
        }
        for (const wchar_t* name : {L"g1", L"g2"}) {
            const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
            // The group is read from the command only after it has run.
            create->execute();
            groups.push_back(create->getGroup());
        }
        for (const wchar_t* name : {L"d1", L"d2"}) {
            dialogs.push_back(AIDialogRegistry::create(name, project, -1, true));
        }
        // A plain pointer is right here: the frame is released by Destroy, and its child panels go
        // with it.
        frame = new wxFrame(nullptr, wxID_ANY, "panels", wxPoint(40, 40), wxSize(1000, 600));
        textManager =
            TextManager::create(frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        codeManager = CodeManager::create(frame);
        groupManager = GroupManager::create(frame, 223, wxDefaultPosition, wxDefaultSize);
        dialogManager = AIDialogManager::create(frame, 105, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* panel : std::initializer_list<wxWindow*>{textManager, codeManager,
                                                                groupManager, dialogManager}) {
            sizer->Add(panel, 1, wxEXPAND);
        }
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        textManager->initManager();
        codeManager->initManager();
        groupManager->initManager();
        dialogManager->initManager();
        TextFilterManagerController::getInstance()->setTextManager(textManager);
        CodeFilterManagerController::getInstance()->setCodeManager(codeManager);
        GroupFilterManagerController::getInstance()->setGroupManager(groupManager);
        AIDialogFilterManagerController::getInstance()->setDialogManager(dialogManager);
        testsupport::waitForInputHandled();
    }
    ~PanelsFilterTest() override
    {
        // The controllers outlive the windows, so their links are cut before the frame is
        // destroyed; otherwise they would keep pointers to deleted panels.
        TextFilterManagerController::getInstance()->setTextManager(nullptr);
        CodeFilterManagerController::getInstance()->setCodeManager(nullptr);
        GroupFilterManagerController::getInstance()->setGroupManager(nullptr);
        AIDialogFilterManagerController::getInstance()->setDialogManager(nullptr);
        // Destroy only schedules the deletion of a top-level window. Handling the pending events
        // next lets it happen while the project still exists.
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    TempDir m_settings;
    std::shared_ptr<Project> project;
    std::vector<std::shared_ptr<Text>> texts;
    std::vector<std::shared_ptr<Code>> codes;
    std::vector<std::shared_ptr<Group>> groups;
    std::vector<std::shared_ptr<AIDialog>> dialogs;
    wxFrame* frame = nullptr;
    TextManager* textManager = nullptr;
    CodeManager* codeManager = nullptr;
    GroupManager* groupManager = nullptr;
    AIDialogManager* dialogManager = nullptr;
};

/// The names of the items, sorted: panels and unions carry no order.
template <typename List> std::wstring sortedNamesOf(const List& items)
{
    // A template because the four kinds have different list types; it needs only weak pointers to
    // items with a getName. A dead item becomes "?", which makes the comparison fail visibly.
    std::vector<std::wstring> all;
    for (const auto& entry : items) {
        all.push_back(entry.lock() ? entry.lock()->getName() : L"?");
    }
    std::sort(all.begin(), all.end());
    std::wstring out;
    for (const auto& name : all) {
        out += (out.empty() ? L"" : L",") + name;
    }
    return out;
}

}  // namespace

TEST_F(PanelsFilterTest, ThePanelsShowTheActiveFiltersAndWriteBackKeepingTheCodeSettings)
{
    TestFilter a;
    FilterData data;
    data.setTexts({texts[0]});
    data.setCodes({codes[0]});
    data.setWithSubcodes(true);
    data.setCodeOperator(CodeFilterOperator::AND);
    // All criteria arrive while the filter is inactive, so the panels can only get them from the
    // activation that follows.
    a.setData(data);
    a.setActive(true);
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(textManager->getSelections().size(), 1U);
    EXPECT_EQ(textManager->getSelections()[0].lock(), texts[0]);
    ASSERT_EQ(codeManager->getData().selection.size(), 1U);

    // Acts as a selection made in the panel: c2 is new beside c1. TestFilter overwrites all three
    // code fields from the slice it is given, so the controller has to hand the current settings
    // back with the new list.
    codeManager->setData(CodeManagerData{{}, {}, {codes[0], codes[1]}});
    const CodeFilterData slice = a.getCodeFilterData();
    ASSERT_EQ(slice.codes.size(), 2U);
    EXPECT_EQ(slice.codes.back().lock(), codes[1]);
    EXPECT_TRUE(slice.withSubcodes);
    EXPECT_EQ(slice.codeOperator, CodeFilterOperator::AND);

    a.setActive(false);
    // With no active filter left, both panels must be empty, although the filter itself still
    // holds its criteria.
    EXPECT_TRUE(textManager->getSelections().empty());
    EXPECT_TRUE(codeManager->getData().selection.empty());
}

TEST_F(PanelsFilterTest, SelectingATextCancelsTheOpenTextEditDialog)
{
    TestFilter a;
    // Active but empty, so the text selected below is the only one it can contain at the end.
    a.setActive(true);
    // The dialog is opened for t2 and t1 is selected afterwards, so the selection concerns a
    // different text from the one being edited.
    textManager->showTextEditDlg(texts[1], wxDefaultPosition);
    testsupport::waitForInputHandled();
    TextEditDlg* dialog = textManager->getTextEditDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShown());
    textManager->select(texts[0]);
    testsupport::waitForInputHandled();
    // Uses the pointer taken before the selection, so cancelling has to hide the dialog and must
    // not delete it.
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(a.getTextFilterData().texts.size(), 1U);
    EXPECT_EQ(a.getTextFilterData().texts.front().lock(), texts[0]);
    a.setActive(false);
}

TEST_F(PanelsFilterTest, TwoActiveFiltersShowTheirUnionInAllFourPanelsAndTakeChangesAsDifferences)
{
    TestFilter a;
    TestFilter b;
    FilterData first;
    first.setTexts({texts[0]});
    first.setCodes({codes[0]});
    first.setGroups({groups[0]});
    first.setAIDialogs({dialogs[0]});
    // Each filter holds one item of each kind and shares none with the other, so every panel has
    // to show two.
    a.setData(first);
    FilterData second;
    second.setTexts({texts[1]});
    second.setCodes({codes[1]});
    second.setGroups({groups[1]});
    second.setAIDialogs({dialogs[1]});
    b.setData(second);
    a.setActive(true);
    b.setActive(true);
    EXPECT_EQ(sortedNamesOf(textManager->getData().selectedTexts), L"t1,t2");
    EXPECT_EQ(sortedNamesOf(codeManager->getData().selection), L"c1,c2");
    EXPECT_EQ(sortedNamesOf(groupManager->getData().selectedGroups), L"g1,g2");
    EXPECT_EQ(sortedNamesOf(dialogManager->getData().selection), L"d1,d2");

    // {t1, t2} becomes {t2}: a pure removal, which touches only the filter that held t1.
    textManager->setData(TextManagerData{{}, {texts[1]}});
    EXPECT_EQ(sortedNamesOf(a.getTextFilterData().texts), L"") << "t1 leaves its filter";
    EXPECT_EQ(sortedNamesOf(b.getTextFilterData().texts), L"t2") << "and only that one";
    textManager->setData(TextManagerData{{}, {texts[1], texts[2]}});
    EXPECT_EQ(sortedNamesOf(a.getTextFilterData().texts), L"t3") << "t3 joins both";
    EXPECT_EQ(sortedNamesOf(b.getTextFilterData().texts), L"t2,t3");
    // Groups follow the same rule: g1 disappears from the selection and so from the first filter,
    // leaving it without groups.
    groupManager->setData(GroupManagerData{{}, {groups[1]}});
    EXPECT_TRUE(a.getGroupFilterData().groups.empty());
    EXPECT_EQ(sortedNamesOf(b.getGroupFilterData().groups), L"g2");
    // The same two dialogs that are shown already, so the difference is empty. Each filter keeps
    // its own one; d2 does not spread to the first, nor d1 to the second.
    dialogManager->setData(AIDialogManagerData{{}, {dialogs[0], dialogs[1]}});
    EXPECT_EQ(sortedNamesOf(a.getAIDialogFilterData().aiDialogs), L"d1");
    EXPECT_EQ(sortedNamesOf(b.getAIDialogFilterData().aiDialogs), L"d2");

    a.setActive(false);
    // What the second filter holds after the changes above: t2 from the start and t3 from the
    // shared addition. c2 was never changed.
    EXPECT_EQ(sortedNamesOf(textManager->getData().selectedTexts), L"t2,t3");
    EXPECT_EQ(sortedNamesOf(codeManager->getData().selection), L"c2");
    b.setActive(false);
    EXPECT_TRUE(textManager->getData().selectedTexts.empty()) << "the last filter left";
    EXPECT_TRUE(codeManager->getData().selection.empty());
    EXPECT_TRUE(groupManager->getData().selectedGroups.empty());
    EXPECT_TRUE(dialogManager->getData().selection.empty());

    // Selections made with both filters inactive stay in the panels; the filters keep the t3 and
    // g2 they last held.
    textManager->setData(TextManagerData{{}, {texts[0]}});
    groupManager->setData(GroupManagerData{{}, {groups[0]}});
    EXPECT_EQ(sortedNamesOf(a.getTextFilterData().texts), L"t3") << "no filter is active";
    EXPECT_EQ(sortedNamesOf(b.getGroupFilterData().groups), L"g2");
}
