// The comment selector's choice of tab order and selection after its list changed, in both
// modes, on memos of real owners.
#include "gui/views/CommentTabOrder.h"

#include "data/DataItemType.h"
#include "data/Memo.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

/// Memos named by letters; each letter's owner is given by the test.
class CommentTabOrderTest : public ::testing::Test {
protected:
    // Keeps a strong reference to each memo besides its letter. The letter is looked up by
    // address, and a freed memo's address could be given to a later one; the order under test
    // hands its entries out as weak pointers, which would also expire.
    std::shared_ptr<Memo> memo(char name, const std::shared_ptr<Text>& owner, bool impulse = false)
    {
        std::shared_ptr<Memo> made =
            impulse ? std::make_shared<AIImpuls>(owner) : std::make_shared<Memo>(owner);
        m_names[made.get()] = name;
        m_memos.push_back(made);
        return made;
    }
    // Each call makes a new owner, and m_texts keeps it alive for the whole test. Memos count as
    // having the same owner only if they were made with the same returned pointer.
    std::shared_ptr<Text> text()
    {
        return m_texts.emplace_back(
            std::make_shared<Text>(L"t", std::wstring(L"x"), std::vector<int>{0}, nullptr));
    }
    static CommentTabOrder::Memos list(std::initializer_list<std::shared_ptr<Memo>> memos)
    {
        return CommentTabOrder::Memos(memos.begin(), memos.end());
    }
    // Writes the order as one letter per entry, such as "XYBA", so a failed check is easy to read.
    // An expired entry shows as '?', and at() throws for a memo that memo() did not make.
    std::string order(const CommentTabOrder& tabs) const
    {
        std::string out;
        for (const auto& entry : tabs.getOrder()) {
            out += entry.lock() ? m_names.at(entry.lock().get()) : '?';
        }
        return out;
    }
    // Gives '-' when nothing is selected, which no test uses as a memo's name.
    char selected(const CommentTabOrder& tabs) const
    {
        const auto locked = tabs.getSelection().lock();
        return locked ? m_names.at(locked.get()) : '-';
    }

    std::vector<std::shared_ptr<Text>> m_texts;
    std::vector<std::shared_ptr<Memo>> m_memos;
    std::map<const Memo*, char> m_names;
};

}  // namespace

// When the selected entry goes, the selection moves to the entry behind the last deleted one, or
// to the last kept entry if none is left behind it. If B and E go from ABCDEF, F follows E and is
// selected; if F goes too, it is D.
TEST_F(CommentTabOrderTest, MultiOwnerRemovalsSelectTheFollowerOrTheLastKept)
{
    auto a = memo('A', text()), b = memo('B', text()), c = memo('C', text()), d = memo('D', text());
    auto e = memo('E', text()), f = memo('F', text());
    struct Case {
        const char* name;
        CommentTabOrder::Memos before;
        CommentTabOrder::Memos next;
        std::shared_ptr<Memo> selectedBefore;
        const char* order;
        char selected;
    };
    const Case cases[] = {
        {"B and C go: D follows them", list({a, b, c, d}), list({a, d}), b, "AD", 'D'},
        {"B and C go with nothing after: A was last kept", list({a, b, c, d}), list({a}), b, "A",
         'A'},
        {"an unselected entry goes: the first tab", list({a, b, c, d}), list({a, b, d}), b, "ABD",
         'A'},
        // The later deletion E is followed by F, which goes too: the last entry kept.
        {"B, E and F go: D was last kept", list({a, b, c, d, e, f}), list({a, c, d}), b, "ACD",
         'D'},
        {"B and E go: F follows the later one", list({a, b, c, d, e, f}), list({a, c, d, f}), b,
         "ACDF", 'F'},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new object for each case, so no order or selection is carried over. No mode is set,
        // which leaves the one for several owners.
        CommentTabOrder tabs;
        tabs.update(test.before);
        // The false leaves the order alone: B is selected but stays second, so the expected orders
        // follow the list.
        tabs.select(test.selectedBefore, false);
        tabs.update(test.next);
        EXPECT_EQ(order(tabs), test.order);
        EXPECT_EQ(selected(tabs), test.selected);
    }
}

// Here update() and select() report whether anything changed. A selection with true moves the
// entry to the front, and this order chosen by the user must outlast later updates.
TEST_F(CommentTabOrderTest, MultiOwnerNewOwnersComeFirstAndTheUsersOrderSurvives)
{
    auto a = memo('A', text()), b = memo('B', text());
    // Also made by text(); what matters is only that X, Y and later Z share it.
    auto codeOwner = text();
    auto x = memo('X', codeOwner), y = memo('Y', codeOwner);
    CommentTabOrder tabs;
    EXPECT_TRUE(tabs.update(list({a, b})));
    EXPECT_EQ(selected(tabs), 'A');
    EXPECT_TRUE(tabs.select(b, true));
    EXPECT_EQ(order(tabs), "BA");
    EXPECT_FALSE(tabs.update(list({b, a}))) << "the same entries in another order change nothing";

    tabs.update(list({a, b, x, y}));
    // X and Y belong to an owner without tabs and go to the front, while B stays before A although
    // the list says A, B. The first new entry is selected.
    EXPECT_EQ(order(tabs), "XYBA");
    EXPECT_EQ(selected(tabs), 'X');

    // A memo joining an owner that has tabs gets a tab right after that owner's last one.
    auto z = memo('Z', codeOwner);
    tabs.update(list({a, b, x, y, z}));
    EXPECT_EQ(order(tabs), "XYZBA");
}

// With one owner at a time, the test goes through the rules in turn: a memo added to the shown
// owner wins, then the kind selected before, then the first entry.
TEST_F(CommentTabOrderTest, SingleOwnerPrefersANewMemoThenTheKindSelectedBefore)
{
    auto t1 = text();
    auto m1 = memo('m', t1), i1 = memo('i', t1, true);
    CommentTabOrder tabs;
    tabs.setMode(CommentTabOrder::Mode::SINGLE_OWNER);
    tabs.update(list({m1, i1}));
    EXPECT_EQ(selected(tabs), 'm');
    auto m2 = memo('n', t1);
    tabs.update(list({m1, i1, m2}));
    EXPECT_EQ(selected(tabs), 'n') << "a memo just added to the shown text";

    tabs.select(i1, false);
    auto t2 = text();
    auto p = memo('p', t2), q = memo('q', t2, true);
    // Both entries are new but so is their owner, so neither counts as just added. The impulse i
    // was selected, hence q and not the first entry p.
    tabs.update(list({p, q}));
    EXPECT_EQ(selected(tabs), 'q') << "an impulse was selected: the new text's first impulse";
    auto r = memo('r', text());
    tabs.update(list({r}));
    EXPECT_EQ(selected(tabs), 'r') << "without an impulse the first entry";

    // A later memo of the kind is selected and another memo of the text goes: the first memo
    // of that kind.
    auto t3 = text();
    auto s1 = memo('s', t3), s2 = memo('u', t3), s3 = memo('v', t3);
    tabs.update(list({s1, s2, s3}));
    tabs.select(s2, false);
    // The selected u is still in the list, yet the selection goes back to s, the first of its
    // kind.
    tabs.update(list({s1, s2}));
    EXPECT_EQ(selected(tabs), 's');

    EXPECT_FALSE(tabs.select(std::weak_ptr<Memo>(), false));
    // The memo p still exists, but its text was replaced by later updates, so it cannot be
    // selected.
    EXPECT_FALSE(tabs.select(p, false)) << "not in the order";
}
