/*
 * Drives the commands that insert, delete and rewrite meta info items through execute, undo and
 * redo, and checks the registry's order along with the signals it sends. The fixture lists three
 * items and records four kinds of signal as strings, keeping those of its own project. A test
 * clears m_events before a step, so that the next comparison shows what that step alone announced.
 */
#include "commands/MetaInfoCommand.h"

#include "commands/CommandRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRegistry.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class MetaInfoCommandTest : public ::testing::Test {
protected:
    MetaInfoCommandTest()
    {
        CommandRegistry::createCommandStack(m_project);
        for (const auto action : {MetaInfoAction::CREATED, MetaInfoAction::MODIFIED,
                                  MetaInfoAction::BEFORE_DELETE, MetaInfoAction::DELETED}) {
            // The slot captures this, while the registry's signals outlive the fixture, so the
            // connections are kept for the destructor to cut.
            m_connections.push_back(MetaInfoRegistry::actions.signal(action).connect(
                [this, action](MetaInfoActionData data) {
                    // The signals are shared by all projects; without this filter, items of
                    // another project would show up in m_events.
                    if (data.item && data.item->getProject() == m_project) {
                        m_events.push_back(names(action));
                    }
                    return SlotResult::NEXT_SLOT;
                }));
        }
        for (int i = 0; i < 3; ++i) {
            m_items.push_back(std::make_shared<MetaInfo>(m_project));
            // The false keeps these inserts silent: the delete test compares m_events without
            // clearing it first, so a CREATED left over from here would fail it.
            MetaInfoRegistry::insert(m_items.back(), -1, false);
        }
    }
    ~MetaInfoCommandTest() override
    {
        // Destroying a boost connection does not disconnect it. Cutting the slots before the
        // project goes also keeps what its removal may announce out of m_events.
        for (auto& connection : m_connections) {
            connection.disconnect();
        }
        ProjectRegistry::remove(m_project);
    }

    static std::string names(MetaInfoAction action)
    {
        switch (action) {
        case MetaInfoAction::CREATED:
            return "CREATED";
        case MetaInfoAction::MODIFIED:
            return "MODIFIED";
        case MetaInfoAction::BEFORE_DELETE:
            return "BEFORE_DELETE";
        case MetaInfoAction::DELETED:
            return "DELETED";
        default:
            return "MOVED";
        }
    }
    // Raw pointers make the comparisons check both identity and order.
    std::vector<MetaInfo*> listed() const
    {
        std::vector<MetaInfo*> out;
        for (const auto& item : MetaInfoRegistry::getAllItems(m_project)) {
            out.push_back(item.get());
        }
        return out;
    }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::vector<std::shared_ptr<MetaInfo>> m_items;
    std::vector<std::string> m_events;
    std::vector<boost::signals2::connection> m_connections;
};

}  // namespace

// Undoing a delete does not restore the old index: items 0, 1, 2 become 1, 2 and then 1, 2, 0. The
// redo must therefore find item 0 at the end.
TEST_F(MetaInfoCommandTest, DeleteIsUndoneByAppendingAgain)
{
    MetaInfoCommand::createDeleteMetaInfoCmd(m_items[0])->execute();
    EXPECT_EQ(listed(), (std::vector<MetaInfo*>{m_items[1].get(), m_items[2].get()}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"BEFORE_DELETE", "DELETED"}));

    m_events.clear();
    undo();
    EXPECT_EQ(listed(),
              (std::vector<MetaInfo*>{m_items[1].get(), m_items[2].get(), m_items[0].get()}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"CREATED"}));

    m_events.clear();
    redo();
    EXPECT_EQ(listed(), (std::vector<MetaInfo*>{m_items[1].get(), m_items[2].get()}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"BEFORE_DELETE", "DELETED"}));
}

TEST_F(MetaInfoCommandTest, InsertRegistersOnceAndUndoRemovesIt)
{
    auto item = std::make_shared<MetaInfo>(m_project);
    auto command = MetaInfoCommand::createInsertMetaInfoCmd(item);
    EXPECT_EQ(command->getProject(), m_project);
    command->execute();
    EXPECT_EQ(listed().back(), item.get());
    EXPECT_EQ(m_events, (std::vector<std::string>{"CREATED"}));

    // Inserting a listed item again leaves it where it is and tells nobody.
    m_events.clear();
    MetaInfoCommand::createInsertMetaInfoCmd(m_items[0])->fireAndForget();
    EXPECT_EQ(listed().front(), m_items[0].get());
    EXPECT_EQ(listed().size(), 4U);
    EXPECT_TRUE(m_events.empty());

    // This undo reaches the first insert, because fireAndForget left no step of its own on the
    // history; otherwise four items would remain.
    undo();
    EXPECT_EQ(listed().size(), 3U);
    EXPECT_EQ(MetaInfoRegistry::getItem(item.get()), nullptr);
    redo();
    EXPECT_EQ(MetaInfoRegistry::getItem(item.get()), item);
}

TEST_F(MetaInfoCommandTest, AnchorReferenceTextChangesOnlyWhenDifferent)
{
    auto anchor = std::make_shared<AnchorMetaInfo>(L"old", m_project);
    MetaInfoRegistry::insert(anchor, -1, false);
    // Never inserted into the registry, so its text can change and be undone without a MODIFIED
    // signal.
    auto unlisted = std::make_shared<AnchorMetaInfo>(L"free", m_project);

    struct Case {
        const char* name;
        std::shared_ptr<MetaInfo> item;
        std::wstring text;
        std::wstring afterwards;
        std::vector<std::string> events;
    };
    // The events column holds for the execute and for the undo alike: "new text" announces
    // MODIFIED once when "old" becomes "new" and once when it goes back.
    const Case cases[] = {
        {"same text", anchor, L"old", L"old", {}},
        {"new text", anchor, L"new", L"new", {"MODIFIED"}},
        {"unlisted anchor", unlisted, L"other", L"other", {}},
        {"no anchor", m_items[0], L"x", L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::dynamic_pointer_cast<AnchorMetaInfo>(c.item);
        const std::wstring before = target ? target->getInitialRefString() : L"";
        m_events.clear();
        MetaInfoCommand::createSetAnchorInitialRefCommand(c.item, c.text)->execute();
        // The last case passes a plain item, for which the cast gives null; there only the silence
        // of the signals can be checked.
        if (target) {
            EXPECT_EQ(target->getInitialRefString(), c.afterwards);
        }
        EXPECT_EQ(m_events, c.events);
        m_events.clear();
        undo();
        if (target) {
            EXPECT_EQ(target->getInitialRefString(), before);
        }
        EXPECT_EQ(m_events, c.events);
        redo();
        if (target) {
            EXPECT_EQ(target->getInitialRefString(), c.afterwards);
        }
        // Takes back the redo, so the next case finds the anchor at "old" again.
        undo();
    }
    // The three items of the fixture plus the listed anchor.
    EXPECT_EQ(listed().size(), 4U);

    m_events.clear();
    // The factories return a command object even for a null item, and running it changes and
    // announces nothing.
    MetaInfoCommand::createSetAnchorInitialRefCommand(nullptr, L"x")->fireAndForget();
    MetaInfoCommand::createDeleteMetaInfoCmd(nullptr)->fireAndForget();
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(listed().size(), 4U);
}
