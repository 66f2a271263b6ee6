// The text view's filter: at most one text, switched by the newest selection, emptied when its
// text leaves the selection or is deleted.
#include "gui/filters/SingleFilter.h"

#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes selections to a filter that holds at most one text and counts the change notifications
// that come back. The fixture connects its own listener to the filter; each notification raises
// the count and records which text was held at that moment. Tests bring the filter into a known
// state with hold(), then write, clear or delete, and compare the held name and the count. The
// three texts are created in the project, so that field has to be declared above them.
class SingleFilterTest : public ::testing::Test {
protected:
    SingleFilterTest()
    {
        Project::setActiveProject(project);
        filter.connectFilterAction(FilterAction::FILTER_CHANGED, &SingleFilterTest::onChanged,
                                   this);
    }
    ~SingleFilterTest() override
    {
        Project::setActiveProject(nullptr);
        DocumentRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
    }
    SlotResult onChanged(FilterActionSlotData)
    {
        ++changes;
        // Listeners run after the record changed, while a deleted text still exists.
        heldWhenNotified = name(filter.getText());
        return SlotResult::NEXT_SLOT;
    }
    std::shared_ptr<Text> text(const std::wstring& title)
    {
        auto made = DocumentRegistry::createText(title, L"Words.", {0}, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }
    static std::wstring name(const std::shared_ptr<Text>& text)
    {
        return text ? text->getName() : L"-";
    }
    std::wstring held() const { return name(filter.getText()); }
    void hold(const std::shared_ptr<Text>& shown)
    {
        filter.setTextFilterData({{shown}});
        // The switch made here has already notified; only what the test does next should count.
        changes = 0;
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    SingleFilter filter;
    int changes = 0;
    std::wstring heldWhenNotified;
    std::shared_ptr<Text> a = text(L"A");
    std::shared_ptr<Text> b = text(L"B");
    std::shared_ptr<Text> c = text(L"C");
};

TEST_F(SingleFilterTest, TheNewestSelectedTextIsHeldAlone)
{
    struct Case {
        const char* name;
        std::shared_ptr<Text> before;
        FilterData::Texts written;
        std::wstring held;
        int changes;
    };
    // In the second row A is already held, so B is the new entry and wins. In the last row B and C
    // are both new, and the first of them, B, is taken.
    const Case cases[] = {
        {"an empty filter takes the text", nullptr, {a}, L"A", 1},
        {"a second text switches to it", a, {a, b}, L"B", 1},
        {"the shown text again sends nothing", a, {a}, L"A", 0},
        {"no text empties", a, {}, L"-", 1},
        {"several new texts: the first", nullptr, {b, c}, L"B", 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // One filter serves every row, and clearing a held text notifies, so the count is reset
        // only after this call.
        filter.clear();
        changes = 0;
        if (t.before != nullptr) {
            hold(t.before);
        }
        filter.setTextFilterData({t.written});
        EXPECT_EQ(held(), t.held);
        EXPECT_EQ(changes, t.changes);
        EXPECT_LE(filter.getData().getTexts().size(), 1u);
    }
}

TEST_F(SingleFilterTest, GroupsAndDialogsHoldNoTextAndEmptyTheFilter)
{
    auto group = std::make_shared<Group>(L"G");
    hold(a);
    filter.setGroupFilterData({{group}});
    EXPECT_EQ(held(), L"-");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(filter.getGroupFilterData().groups.empty());
    EXPECT_TRUE(filter.getAIDialogFilterData().aiDialogs.empty());
}

TEST_F(SingleFilterTest, AnExpiredFirstNewTextChangesNothing)
{
    hold(a);
    std::weak_ptr<Text> gone;
    {
        auto temporary = std::make_shared<Text>(L"T", project);
        gone = temporary;
    }
    // The expired entry is the first new one and decides the outcome: B is alive and new, yet it
    // is not taken.
    filter.setTextFilterData({{gone, b}});
    EXPECT_EQ(held(), L"A");
    EXPECT_EQ(changes, 0);
}

TEST_F(SingleFilterTest, DeletingTheHeldTextEmptiesTheFilterBeforeItGoes)
{
    hold(a);
    DocumentRegistry::remove(b);
    EXPECT_EQ(held(), L"A");
    EXPECT_EQ(changes, 0);

    // The fixture still owns A, so the filter is emptied by the deletion itself and not by an
    // expired pointer. hold() left "A" in heldWhenNotified, so the "-" expected below has to come
    // from this deletion's notification.
    DocumentRegistry::remove(a);
    EXPECT_EQ(held(), L"-");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(heldWhenNotified, L"-");
}

TEST_F(SingleFilterTest, ClearingAnEmptyFilterSendsNothing)
{
    filter.clear();
    EXPECT_EQ(changes, 0);
    hold(a);
    filter.clear();
    EXPECT_EQ(changes, 1);
}

}  // namespace
