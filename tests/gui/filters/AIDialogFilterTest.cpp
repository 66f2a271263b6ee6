/*
 * Checks a filter that holds at most one AI dialog, the one picked last. Tests hand it new filter
 * data, read back what it holds and count FILTER_CHANGED, which must come only when the held
 * dialog changes. The fixture makes a project of its own active for each test and puts the
 * previous one back afterwards. Other tests make sure that data of other kinds is not taken up,
 * and that removing the held dialog empties the filter.
 */
#include "gui/filters/AIDialogFilter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// Two AI dialogs of the active project and a filter that counts its FILTER_CHANGED.
class AIDialogFilterTest : public ::testing::Test {
protected:
    AIDialogFilterTest()
    {
        Project::setActiveProject(m_project);
        d = AIDialogRegistry::create(L"D", m_project, -1, false);
        e = AIDialogRegistry::create(L"E", m_project, -1, false);
        filter.connectFilterAction(FilterAction::FILTER_CHANGED, &AIDialogFilterTest::onChanged,
                                   this);
    }
    ~AIDialogFilterTest() override
    {
        // Disconnected first, because clearing the dialogs may empty the filter and would call
        // back into a fixture that is being destroyed.
        filter.disconnectFilterAction(FilterAction::FILTER_CHANGED, &AIDialogFilterTest::onChanged,
                                      this);
        AIDialogRegistry::clear(m_project);
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(m_project);
    }

    SlotResult onChanged(FilterActionSlotData)
    {
        ++changes;
        return SlotResult::NEXT_SLOT;
    }
    std::vector<std::shared_ptr<AIDialog>> held() const
    {
        std::vector<std::shared_ptr<AIDialog>> out;
        for (const auto& dialog : filter.getAIDialogFilterData().aiDialogs) {
            // An expired entry would show up as a null pointer, so a comparison with the expected
            // dialogs fails instead of missing it.
            out.push_back(dialog.lock());
        }
        return out;
    }
    void select(std::initializer_list<std::shared_ptr<AIDialog>> dialogs)
    {
        filter.setAIDialogFilterData({FilterData::AIDialogs(dialogs.begin(), dialogs.end())});
    }

    // Read before the constructor body makes m_project active, so it is the project to go back to.
    std::shared_ptr<Project> m_previous = Project::getActiveProject();
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<AIDialog> d;
    std::shared_ptr<AIDialog> e;
    AIDialogFilter filter;
    int changes = 0;
};

using Held = std::vector<std::shared_ptr<AIDialog>>;

}  // namespace

TEST_F(AIDialogFilterTest, HoldsTheDialogPickedLast)
{
    select({d});
    EXPECT_EQ(held(), Held{d});
    EXPECT_EQ(changes, 1);
    // d is already held, so the new entry e wins. Selecting e again is no change, while the empty
    // selection is the third; clear() on an empty filter adds none.
    select({d, e});
    EXPECT_EQ(held(), Held{e});
    EXPECT_EQ(changes, 2);
    select({e});
    EXPECT_EQ(changes, 2);
    select({});
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(changes, 3);
    filter.clear();
    EXPECT_EQ(changes, 3);

    // A first new entry that has expired changes nothing.
    select({d});
    // Its only owner is reset below, which leaves a dead entry in front of e. Though e is alive
    // and new, the filter keeps d, and the count stays at the 4 reached by selecting d again.
    auto gone = std::make_shared<AIDialog>(L"gone");
    FilterData::AIDialogs expired{gone, e};
    gone.reset();
    filter.setAIDialogFilterData({expired});
    EXPECT_EQ(held(), Held{d});
    EXPECT_EQ(changes, 4);
}

TEST_F(AIDialogFilterTest, OtherKindsDoNotReachIt)
{
    select({d});
    auto text = DocumentRegistry::createText(L"T", L"words", {0}, m_project);
    auto group = GroupRegistry::create(L"G", m_project, -1, false);
    auto code = Code::create(L"C", m_project);
    filter.setTextFilterData({{text}});
    filter.setGroupFilterData({{group}});
    CodeFilterData codes;
    codes.codes = {code};
    // Set to a value other than the expected false, so the test also notices if only the flag were
    // taken over.
    codes.withSubcodes = true;
    filter.setCodeFilterData(codes);
    EXPECT_EQ(held(), Held{d});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(filter.getTextFilterData().texts.empty());
    EXPECT_TRUE(filter.getGroupFilterData().groups.empty());
    EXPECT_TRUE(filter.getCodeFilterData().codes.empty());
    EXPECT_FALSE(filter.getCodeFilterData().withSubcodes);
}

TEST_F(AIDialogFilterTest, EmptiesBeforeItsDialogLeavesTheActiveProject)
{
    select({d});
    // Deleting another dialog, or one of another project, changes nothing.
    AIDialogRegistry::remove(e);
    // The filter watches its own dialog; a removal in a second project must not reach it.
    auto elsewhere = ProjectRegistry::create();
    auto other = AIDialogRegistry::create(L"O", elsewhere, -1, false);
    AIDialogRegistry::remove(other);
    EXPECT_EQ(held(), Held{d});

    bool stillRegistered = false;
    // Looks at the registry at the very moment of the notification. If the filter were emptied
    // only after the removal, d would no longer be listed and the flag would stay false.
    struct Probe {
        std::shared_ptr<AIDialog> dialog;
        std::shared_ptr<Project> project;
        bool* seen;
        SlotResult onChanged(FilterActionSlotData)
        {
            const auto all = AIDialogRegistry::getAllItems(project);
            *seen = std::find(all.begin(), all.end(), dialog) != all.end();
            return SlotResult::NEXT_SLOT;
        }
    } probe{d, m_project, &stillRegistered};
    filter.connectFilterAction(FilterAction::FILTER_CHANGED, &Probe::onChanged, &probe);
    AIDialogRegistry::remove(d);
    // The probe is local and the filter outlives it, so the connection must end here.
    filter.disconnectFilterAction(FilterAction::FILTER_CHANGED, &Probe::onChanged, &probe);
    EXPECT_TRUE(held().empty());
    EXPECT_TRUE(stillRegistered);
    ProjectRegistry::remove(elsewhere);
}
